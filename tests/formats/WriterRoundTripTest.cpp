// SPDX-License-Identifier: MIT
// Random pictures and catalogues pushed through each writer and read back by
// the project's own readers must come back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "common/MemoryInput.h"
#include "convert/SpriteDump.h"
#include "formats/CODFormat.h"
#include "formats/CODWriter.h"
#include "formats/HashFile.h"
#include "formats/HashWriter.h"
#include "formats/SSFormat.h"
#include "formats/SSWriter.h"
#include "formats/TTFormat.h"
#include "formats/TTWriter.h"
#include "formats/WriterResults.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Written;

// A fixed seed per test, and values taken from the engine's raw output, so
// every run and every standard library draws the same cases.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    // Both ends are included: Between(0, 5) takes the engine's output modulo 6. low must not
    // exceed high, since high = low - 1 would make the divisor 0. Lower values may come up very
    // slightly more often, which does not matter for these tests.
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1)); }
    Bytes Pixels(std::size_t count, int highest = 255) {
        Bytes pixels(count);
        // Each pixel uses up one draw, so a change in one picture's size changes all that is drawn
        // after it in the same test.
        for (std::uint8_t& pixel : pixels) pixel = static_cast<std::uint8_t>(Between(0, highest));
        return pixels;
    }

private:
    // The C++ standard fixes the numbers this engine gives for a seed, but not how
    // std::uniform_int_distribution turns them into a range.
    std::mt19937 engine_;
};

TTPicture RandomTTPicture(Draw& draw, int width, int height) {
    TTPicture picture;
    picture.Width = width;
    picture.Height = height;
    // Few colours, so that neighbouring tiles are not told apart by chance.
    picture.Pixels = draw.Pixels(static_cast<std::size_t>(width) * height, draw.Between(1, 255));
    // Colour components stop at 63 because EncodeTT refuses more; the fourth byte is not a colour
    // and takes the full range.
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        for (int component = 0; component < 3; ++component)
            picture.Palette[4 * entry + component] = static_cast<std::uint8_t>(draw.Between(0, 63));
        picture.Palette[4 * entry + 3] = static_cast<std::uint8_t>(draw.Between(0, 255));
    }
    return picture;
}

void ExpectTTRoundTrip(const TTPicture& picture, int tile_width, int tile_height) {
    // The trace adds the sizes to each failure message below, without which a failure among
    // hundreds of random pictures could not be placed.
    SCOPED_TRACE(testing::Message() << picture.Width << "x" << picture.Height << " in tiles of " << tile_width << "x"
                                    << tile_height);
    MemoryInput input("random.tt", Written(EncodeTT(picture, tile_width, tile_height)));
    TTTHeader header;
    // CheckTTHeader fills the header that AssembleTiles needs later. A failed ASSERT leaves this
    // function alone, so the caller goes on with its next picture.
    ASSERT_TRUE(CheckTTHeader(input, header));
    EXPECT_EQ(header.Width, picture.Width);
    EXPECT_EQ(header.Height, picture.Height);
    EXPECT_EQ(header.TileWidth, tile_width);
    EXPECT_EQ(header.TileHeight, tile_height);
    // Unlike the SS palette in ReadBack, this one comes back as it was written, with its 6-bit
    // values not shifted.
    EXPECT_EQ(header.Palette, picture.Palette);
    EXPECT_EQ(AssembleTiles(input, header), picture.Pixels);
    EXPECT_TRUE(input.AtEnd());  // the reader took every tile record the writer wrote
}

TEST(WriterRoundTripTest, TTPicturesOfAnySizeInAnyTiles) {
    Draw draw(7);
    for (int round = 0; round < 300; ++round) {
        // Each size is drawn in a statement of its own. As arguments of one call they could be
        // drawn in any order, and the cases would then depend on the compiler. A picture side may
        // be 0 but a tile side may not, and tiles may be larger than the picture.
        const int width = draw.Between(0, 90);
        const int height = draw.Between(0, 90);
        const int tile_width = draw.Between(1, 40);
        const int tile_height = draw.Between(1, 40);
        ExpectTTRoundTrip(RandomTTPicture(draw, width, height), tile_width, tile_height);
    }
}

TEST(WriterRoundTripTest, TTPicturesOfTheGamesSizes) {
    Draw draw(11);
    // 640 is 10 x 64 exactly, while 480 is 7 x 64 + 32, so the eighth tile row shows 32 of its 64
    // rows.
    ExpectTTRoundTrip(RandomTTPicture(draw, 640, 480), 64, 64);  // the last tile row is cut
    // 650 is 10 x 64 + 10, so an eleventh column of tiles is needed.
    ExpectTTRoundTrip(RandomTTPicture(draw, 650, 480), 64, 64);  // the last column is packed, 10 a row
    // One tile covers the whole picture, with nothing cut.
    ExpectTTRoundTrip(RandomTTPicture(draw, 320, 200), 320, 200);
    ExpectTTRoundTrip(RandomTTPicture(draw, 1, 1), 1, 1);
}

TEST(WriterRoundTripTest, CODImages) {
    Draw draw(13);
    for (int round = 0; round < 100; ++round) {
        // Round 0 makes sure that an image without pixels is among the cases.
        const int width = round == 0 ? 0 : draw.Between(0, 300);
        const int height = draw.Between(0, 120);
        const Bytes pixels = draw.Pixels(static_cast<std::size_t>(width) * height);
        const Bytes file =
            Written(EncodeCOD(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), pixels));
        MemoryInput input("random.cod", file);
        TCODHeader header;
        ASSERT_TRUE(CheckCODHeader(input, header)) << width << "x" << height;
        EXPECT_EQ(header.Width, width);
        EXPECT_EQ(header.Height, height);
        // The buffer has the size of what was written, so the read takes just that much and AtEnd
        // then shows whether anything is left over.
        Bytes read(pixels.size());
        input.ReadExact(read.data(), read.size());
        EXPECT_EQ(read, pixels);
        EXPECT_TRUE(input.AtEnd());
    }
}

// What the SS reader's stages find in a file: the palette as the last
// palette block left it, and every sprite block's frames.
struct ReadSprites {
    // The braces set the palette to zeros, so entries that no block fills can be compared with 0.
    TPalette palette{};
    std::vector<std::vector<SSFramePicture>> sprites;
};

// Takes one block after another until the input ends and picks the reading functions by the
// block's kind. The checks are EXPECTs because ASSERT macros cannot be used in a function that
// returns a value; the caller compares what was gathered.
ReadSprites ReadBack(Input& input) {
    ReadSprites read;
    EXPECT_TRUE(CheckSSHeader(input));
    while (!input.AtEnd()) {
        const TBlockHeader block = ReadBlockHeader(input);
        // The input already stands behind the block header, and the block's size counts that
        // header too, so it has to come off first. A block at 8 with size 20 leaves the input at
        // 16, and 16 - 8 + 20 = 28 is its end.
        const std::uint64_t block_end = input.Position() - kBlockHeaderSize + static_cast<std::uint64_t>(block.Size);
        switch (KindOfBlock(block)) {
        case BlockKind::kPalette:
            ReadPaletteBlock(input, read.palette);
            break;
        case BlockKind::kSprite: {
            // The count comes before the table in the file, and the table cannot be read without
            // it.
            const std::int32_t count = ReadFrameCount(input);
            TSpriteList table = ReadFrameTable(input, count, block.Size);
            // The frame offsets count from the end of the table, so the position has to be taken
            // here, before a frame is read.
            const std::uint64_t data_start = input.Position();
            std::vector<SSFramePicture> frames;
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
                const TFrameHeader frame = ReadFrameHeader(input, data_start, table, i);
                SSFramePicture picture{frame.Width, frame.Height, {}};
                // An empty frame is stored as its header alone, with no packets behind it, so its
                // pixels stay an empty list.
                if (!IsEmptyFrame(frame)) picture.Pixels = ReadFramePixels(input, frame, static_cast<std::int32_t>(i));
                frames.push_back(std::move(picture));
            }
            read.sprites.push_back(std::move(frames));
            break;
        }
        case BlockKind::kUnknown:
            // The writer is expected to make palette and sprite blocks and nothing else. Skipping
            // the body lets the loop go on to the blocks behind it.
            ADD_FAILURE() << "unknown block " << TagText(block);
            SkipBlockBody(input, block);
            break;
        }
        // The next header is read from wherever this block's reader stopped, so a reader that
        // takes too little or too much would spoil all that follows.
        EXPECT_EQ(input.Position(), block_end) << "the next block must start where the block size says";
    }
    return read;
}

TEST(WriterRoundTripTest, SSFilesOfRandomFrames) {
    Draw draw(23);
    for (int round = 0; round < 60; ++round) {
        SSContents contents;
        // Round 0 covers a palette block without entries.
        contents.PaletteEntries = round == 0 ? 0 : draw.Between(1, 256);
        for (int entry = 0; entry < contents.PaletteEntries; ++entry)
            for (int component = 0; component < 3; ++component)
                contents.Palette[4 * entry + component] = static_cast<std::uint8_t>(draw.Between(0, 63));
        // Files without sprites and sprites without frames are among the cases, since both counts
        // can be 0.
        contents.Sprites.resize(static_cast<std::size_t>(draw.Between(0, 3)));
        for (auto& frames : contents.Sprites)
            for (int frame = draw.Between(0, 5); frame > 0; --frame) {
                // About half the frames get width 0 and so hold no pixels. The height can be 0 as
                // well, so a frame may be empty through either side or both.
                const int width = draw.Between(0, 1) == 0 ? 0 : draw.Between(1, 60);
                const int height = draw.Between(0, 50);
                // Long runs and noisy stretches, so that both packet kinds
                // and their 255-byte limits come up.
                Bytes pixels;
                // A stretch is one repeated value or noise, up to 600 pixels, more than two full
                // packets of 255. The last stretch may overshoot, and the resize below cuts it to
                // width x height. An empty frame skips the loop.
                while (pixels.size() < static_cast<std::size_t>(width) * height) {
                    const Bytes stretch = draw.Between(0, 1) == 0
                                              ? Bytes(static_cast<std::size_t>(draw.Between(1, 600)),
                                                      static_cast<std::uint8_t>(draw.Between(0, 255)))
                                              : draw.Pixels(static_cast<std::size_t>(draw.Between(1, 600)));
                    pixels.insert(pixels.end(), stretch.begin(), stretch.end());
                }
                pixels.resize(static_cast<std::size_t>(width) * height);
                frames.push_back(SSFramePicture{width, height, pixels});
            }

        MemoryInput input("random.ss", Written(EncodeSS(contents)));
        const ReadSprites read = ReadBack(input);
        // Each stored 6-bit component c reads back as c << 2; the fourth byte
        // and the entries the block does not hold are 0.
        TPalette expected_palette{};
        // 63 is expected back as 252 and 10 as 40. The result fits in a byte because no component
        // is above 63.
        for (int entry = 0; entry < contents.PaletteEntries; ++entry)
            for (int component = 0; component < 3; ++component)
                expected_palette[4 * entry + component] =
                    static_cast<std::uint8_t>(contents.Palette[4 * entry + component] << 2);
        EXPECT_EQ(read.palette, expected_palette);
        // The loops below use one index for both sides, so the numbers of sprites and frames have
        // to agree first.
        ASSERT_EQ(read.sprites.size(), contents.Sprites.size());
        for (std::size_t sprite = 0; sprite < read.sprites.size(); ++sprite) {
            ASSERT_EQ(read.sprites[sprite].size(), contents.Sprites[sprite].size());
            for (std::size_t frame = 0; frame < read.sprites[sprite].size(); ++frame) {
                const SSFramePicture& got = read.sprites[sprite][frame];
                const SSFramePicture& wrote = contents.Sprites[sprite][frame];
                SCOPED_TRACE(testing::Message() << "sprite " << sprite << " frame " << frame);
                EXPECT_EQ(got.Width, wrote.Width);
                EXPECT_EQ(got.Height, wrote.Height);
                EXPECT_EQ(got.Pixels, wrote.Pixels);
            }
        }
    }
}

// Names have at least one character and may repeat, which does no harm where records are compared
// by their position.
std::string RandomName(Draw& draw, int longest) {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-/";
    std::string name(static_cast<std::size_t>(draw.Between(1, longest)), ' ');
    // sizeof counts the zero byte that closes the string, so the last usable index is sizeof - 2.
    // One more could put a zero into the name, which StoredName::FromText refuses.
    for (char& character : name) character = kCharacters[draw.Between(0, sizeof kCharacters - 2)];
    return name;
}

TEST(WriterRoundTripTest, HashFileRecords) {
    Draw draw(17);
    for (int round = 0; round < 50; ++round) {
        // Either list may be empty, and the other part of the file must still be found.
        std::vector<THashEntry> slots(static_cast<std::size_t>(draw.Between(0, 20)));
        for (THashEntry& slot : slots) {
            slot.FileName = StoredName::FromText(RandomName(draw, 33));
            // Sct is not matched to an archive record here: the test is about the bytes of each
            // record, not about how records refer to each other.
            slot.Sct = static_cast<std::uint8_t>(draw.Between(0, 255));
            // The 2 goes beyond the 0 and 1 that HagCatalogue stores, to show that the byte comes
            // back as it is and is not turned into a yes or no.
            slot.Used = static_cast<std::uint8_t>(draw.Between(0, 2));
            // Negative values show that the 32-bit fields are read back with their sign.
            slot.FileOfs = draw.Between(-1000, 1 << 30);
            slot.FileSize = draw.Between(-1000, 1 << 30);
            slot.EntryOfs = draw.Between(-1000, 1 << 30);
        }
        std::vector<THAGIndex> indexes(static_cast<std::size_t>(draw.Between(0, 12)));
        for (THAGIndex& index : indexes) {
            index.IndexName = StoredName::FromText(RandomName(draw, 33));
            index.IndexNumber = static_cast<std::uint8_t>(draw.Between(0, 255));
        }

        const Bytes file = EncodeHashFile(slots, indexes);
        MemoryInput input("random.has", file);
        ASSERT_EQ(ReadEntryCount(input), static_cast<std::int32_t>(slots.size()));
        for (const THashEntry& slot : slots) {
            const THashEntry entry = ReadHashEntry(input);
            EXPECT_EQ(entry.FileName.Text(), slot.FileName.Text());
            EXPECT_EQ(entry.Sct, slot.Sct);
            EXPECT_EQ(entry.Used, slot.Used);
            EXPECT_EQ(entry.FileOfs, slot.FileOfs);
            EXPECT_EQ(entry.FileSize, slot.FileSize);
            EXPECT_EQ(entry.EntryOfs, slot.EntryOfs);
        }
        // The archive records begin behind the count and all slot records: 20 slots of 47 bytes
        // put them at 4 + 940 = 944.
        const std::int64_t index_start = HAGIndexOffset(static_cast<std::int32_t>(slots.size()));
        // The decoding below takes its records straight from the file's memory, without the bounds
        // checks of an input, so the length must be right before it starts.
        ASSERT_EQ(file.size(), static_cast<std::size_t>(index_start) + kHAGIndexSize * indexes.size());
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            const THAGIndex index = DecodeHAGIndex(file.data() + index_start + kHAGIndexSize * i);
            EXPECT_EQ(index.IndexName.Text(), indexes[i].IndexName.Text());
            EXPECT_EQ(index.IndexNumber, indexes[i].IndexNumber);
        }
    }
}

// A catalogue of random files, extracted by hagunpack, gives back every file.
TEST(WriterRoundTripTest, HagArchivesThroughTheExtractor) {
    Draw draw(19);
    HagCatalogue catalogue;
    // The part before the dot names both the archive and the extractor's output folder: FIRST.DAT
    // leads to FIRST.HAG and FIRST/. The second archive shows that the ending need not be DAT.
    catalogue.AddArchive(4, "FIRST.DAT");
    catalogue.AddArchive(7, "SECOND.X");
    std::map<std::string, Bytes> expected;  // output path below the working folder
    for (int file = 0; file < 40; ++file) {
        // About one round in six adds an unused slot that claims 100 bytes. The extractor has to
        // pass over it, or the count of 40 files and the listing below would not match.
        if (draw.Between(0, 5) == 0)
            catalogue.AddEmptySlot(THashEntry{StoredName::FromText(RandomName(draw, 20)), 4, 0, 0, 100, 0});
        const bool first = draw.Between(0, 1) == 0;
        // The number keeps the names unique. Every third name has a folder part, and the extractor
        // writes it with the slash replaced: f3/part.bin comes out as f3_part.bin.
        const std::string name = "f" + std::to_string(file) + (file % 3 == 0 ? "/part" : "") + ".bin";
        // Sizes around the extractor's copy block of 20480 bytes.
        const int size = file == 0 ? 0 : file == 1 ? 20480 : file == 2 ? 20481 : draw.Between(0, 3000);
        Bytes data = draw.Pixels(static_cast<std::size_t>(size));
        catalogue.AddFile(first ? 4 : 7, name, data);
        std::string output = name;
        std::replace(output.begin(), output.end(), '/', '_');
        expected[(first ? "FIRST/" : "SECOND/") + output] = data;
    }

    test::TempDir dir;
    std::filesystem::create_directories(dir / "archives");
    // The output gets a folder of its own, so that its listing holds what the extractor wrote and
    // not the archives.
    std::filesystem::create_directories(dir / "work");
    test::WriteFileBytes(dir / "archives/game.has", catalogue.HashFileBytes());
    for (const HagCatalogue::Archive& archive : catalogue.Archives())
        test::WriteFileBytes(dir / "archives" / archive.FileName, archive.Bytes);
    // The extractor gets the hash file and the folder of the archives as arguments; its output
    // goes below the folder it is run in.
    const test::RunResult run = test::RunProgram(
        "hagunpack", {(dir / "archives/game.has").string(), (dir / "archives").string()}, dir / "work");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\n40 files extracted, 0 errors occurred\n"), std::string::npos) << run.out;

    // Comparing the whole listing catches files too many as well as files missing. The folders are
    // added by hand because expected holds file paths alone.
    std::vector<std::string> tree = {"FIRST/", "SECOND/"};
    for (const auto& [path, data] : expected) tree.push_back(path);
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(test::ListTree(dir / "work"), tree);
    for (const auto& [path, data] : expected) EXPECT_EQ(test::ReadFileBytes(dir / "work" / path), data) << path;
}

}  // namespace
}  // namespace tharn
