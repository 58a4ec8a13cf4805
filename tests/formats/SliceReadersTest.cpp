// SPDX-License-Identifier: MIT
// Every picture reader reads a file from a slice of a larger input (as an
// archive entry would be read) exactly as it reads the file alone, and a
// slice cut short by the end of its base reads like a cut file.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "formats/WriterResults.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Written;

Bytes Sample(const char* name) { return test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples" / name); }

// The file between other bytes: an archive of three entries, the file the
// middle one. Bytes in front of it are 0xA5 and behind it 0x5A, so that a
// reader that strays outside its slice reads something telling.
struct Archive {
    explicit Archive(const Bytes& file, std::size_t in_front = 70001, std::size_t behind = 333)
        : offset(in_front), size(file.size()) {
        for (const Bytes& part : {Bytes(in_front, 0xA5), file, Bytes(behind, 0x5A)})
            bytes.insert(bytes.end(), part.begin(), part.end());
    }
    Bytes bytes;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

TEST(SliceReadersTest, TTFromASliceIsTheTTFileAlone) {
    const Bytes file = Sample("hall.tt");
    Archive archive(file);
    MemoryInput base("ROOMS.HAG", archive.bytes);
    SliceInput slice(base, archive.offset, archive.size, "ROOMS.HAG: hall.tt");
    TTImage image;
    ASSERT_EQ(ReadTTImage(slice, image), HeaderVerdict::kValid);
    EXPECT_TRUE(image.Trailing.empty());  // nothing of the entry behind it
    EXPECT_TRUE(Written(EncodeTT(image)) == file);

    MemoryInput alone("hall.tt", file);
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(alone, header));
    EXPECT_EQ(image.Pixels, AssembleTiles(alone, header));
    // The described steps through the slice as well.
    ASSERT_TRUE(CheckTTHeader(slice, header));
    EXPECT_EQ(AssembleTiles(slice, header), image.Pixels);
}

TEST(SliceReadersTest, CODFromASliceTakesTheSliceAsItsFileSize) {
    const Bytes file = Sample("hallwalk.cod");
    Archive archive(file);
    MemoryInput base("ROOMS.HAG", archive.bytes);
    SliceInput slice(base, archive.offset, archive.size);
    CODImage image;
    ASSERT_EQ(ReadCODImage(slice, image), HeaderVerdict::kValid);
    EXPECT_TRUE(Written(EncodeCOD(image)) == file);
    // One byte more of the base in the slice, and it is no COD file.
    SliceInput longer(base, archive.offset, archive.size + 1);
    TCODHeader header;
    EXPECT_EQ(ExamineCODHeader(longer, header), HeaderVerdict::kNotThisFormat);
}

TEST(SliceReadersTest, SSFromASliceWalksToTheSlicesEnd) {
    const Bytes file = Sample("walker.ss");
    // Behind the entry lies what would read as one more block.
    Archive archive(file, 12, 0);
    archive.bytes.insert(archive.bytes.end(), {'J', 'U', 'N', 'K', 8, 0, 0, 0});
    MemoryInput base("GLOBAL.HAG", archive.bytes);
    SliceInput slice(base, archive.offset, archive.size);
    SSSpriteFile model;
    ASSERT_EQ(ReadSSFile(slice, model), HeaderVerdict::kValid);
    EXPECT_EQ(model.Blocks.size(), 2u);  // the palette and the sprite block
    EXPECT_TRUE(Written(EncodeSS(model)) == file);

    // The step-wise reader gives the same frames through the slice.
    SliceInput again(base, archive.offset, archive.size);
    std::array<std::uint8_t, kSSFileHeaderSize> header{};
    ASSERT_EQ(ExamineSSHeader(again, header), HeaderVerdict::kValid);
    SSReader reader(again);
    int frames = 0;
    while (const auto block = reader.NextBlock()) {
        if (KindOfBlock(*block) == BlockKind::kPalette) {
            EXPECT_EQ(reader.ReadPalette(*block).Entries, std::get<SSPaletteBlock>(model.Blocks[0]).Entries);
            continue;
        }
        ASSERT_EQ(KindOfBlock(*block), BlockKind::kSprite);
        reader.ReadSpriteBlockStart(block->Size);
        const auto& sprite = std::get<SSSpriteBlock>(model.Blocks[1]);
        while (reader.MoreFrames()) {
            const SSFrame& expected = sprite.Frames()[static_cast<std::size_t>(frames++)];
            const TFrameHeader frame = reader.NextFrameHeader();
            EXPECT_EQ(reader.ReadFramePixels(frame),
                      DecodeFramePixels(expected.Header, expected.Packed, "walker.ss", frames - 1));
        }
    }
    EXPECT_EQ(frames, 8);
}

// A slice that reaches past the end of its base ends there, as a file cut
// at that point would.
TEST(SliceReadersTest, ASliceCutByTheEndOfItsBaseReadsLikeACutFile) {
    for (const char* name : {"hall.tt", "walker.ss"}) {
        SCOPED_TRACE(name);
        const Bytes file = Sample(name);
        const std::size_t kept = file.size() - 100;
        Bytes base_bytes(50, 0x11);
        base_bytes.insert(base_bytes.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept));
        MemoryInput base("cut.hag", base_bytes);
        SliceInput slice(base, 50, file.size(), "cut.hag: entry");
        EXPECT_EQ(slice.Size(), kept);
        try {
            if (std::string(name) == "hall.tt") {
                TTImage image;
                ReadTTImage(slice, image);
            } else {
                SSSpriteFile model;
                ReadSSFile(slice, model);
            }
            ADD_FAILURE() << "no error";
        } catch (const CheckedError& error) {
            EXPECT_EQ(error.File(), "cut.hag: entry");
            EXPECT_EQ(error.Reason(), kUnexpectedEndOfFile);
        }
    }
}

}  // namespace
}  // namespace tharn
