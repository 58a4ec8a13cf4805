// SPDX-License-Identifier: MIT
// Changed models: what the writers make of them, and what they refuse.
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "e2e/spritedump_fixture.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "formats/WriterResults.h"
#include "support/ConvertTestFiles.h"

namespace tharn {
namespace {

using spritedump_test::FrameBytes;
using spritedump_test::SSFile;
using test::Bytes;
using test::RefusalOf;
using test::Written;

TTImage ReadTT(const Bytes& file) {
    MemoryInput input("t.tt", file);
    TTImage image;
    EXPECT_EQ(ReadTTImage(input, image), HeaderVerdict::kValid);
    return image;
}

SSSpriteFile ReadSS(const Bytes& file) {
    MemoryInput input("t.ss", file);
    SSSpriteFile model;
    EXPECT_EQ(ReadSSFile(input, model), HeaderVerdict::kValid);
    return model;
}

// A 5 x 3 picture in 2 x 2 tiles (the last column packed, the last row
// cut), one tile column beyond the picture, and bytes behind the tiles.
Bytes EdgeTilesFile() {
    Bytes tiles;
    for (int k = 0; k < 4 * 2 * 4; ++k) tiles.push_back(static_cast<std::uint8_t>(0x40 + k));
    tiles.insert(tiles.end(), {0xF1, 0xF2, 0xF3});
    return test::TTFile({5, 3, 4, 2, 2, 2}, tiles);
}

TEST(TTModelTest, TheUnusedBytesOfEveryTileAreKeptInFileOrder) {
    const TTImage image = ReadTT(EdgeTilesFile());
    EXPECT_EQ(image.Header.Bytes4To7, (std::array<std::uint8_t, 4>{0x04, 0x03, 0x02, 0x01}));
    const Bytes pixels = {
        0x40, 0x41, 0x44, 0x45, 0x48,  //
        0x42, 0x43, 0x46, 0x47, 0x49,  //
        0x50, 0x51, 0x54, 0x55, 0x58,  //
    };
    EXPECT_EQ(image.Pixels, pixels);
    const Bytes leftovers = {
        0x4A, 0x4B,              // tile (2, 0): 1 x 2 visible, packed
        0x4C, 0x4D, 0x4E, 0x4F,  // tile (3, 0): beyond the picture
        0x52, 0x53,              // tile (0, 1): 2 x 1 visible
        0x56, 0x57,              // tile (1, 1)
        0x59, 0x5A, 0x5B,        // tile (2, 1): 1 x 1 visible
        0x5C, 0x5D, 0x5E, 0x5F,  // tile (3, 1)
    };
    EXPECT_EQ(image.TileLeftovers, leftovers);
    EXPECT_EQ(image.Trailing, (Bytes{0xF1, 0xF2, 0xF3}));
}

TEST(TTModelTest, ChangedPixelsGoIntoTheirTilesAndEverythingElseStays) {
    const Bytes original = EdgeTilesFile();
    TTImage image = ReadTT(original);
    image.Pixels[4] = 0x01;       // (4, 0): tile (2, 0), byte 0
    image.Pixels[2 * 5 + 1] = 0x02;  // (1, 2): tile (0, 1), byte 1
    image.Pixels[2 * 5 + 4] = 0x03;  // (4, 2): tile (2, 1), byte 0
    Bytes expected = original;
    expected[kTTHeaderSize + 2 * 4 + 0] = 0x01;
    expected[kTTHeaderSize + 4 * 4 + 1] = 0x02;
    expected[kTTHeaderSize + 6 * 4 + 0] = 0x03;
    EXPECT_EQ(Written(EncodeTT(image)), expected);
}

TEST(TTModelTest, ImagesThatCannotBeWrittenAreRefusedWithTheirReason) {
    const TTImage good = ReadTT(EdgeTilesFile());
    struct Case {
        const char* name;
        void (*change)(TTImage&);
        const char* reason;
    };
    const Case cases[] = {
        {"WrongMagic", [](TTImage& i) { i.Header.Magic = 0x20205454; }, "TT Magic is not 20 20 54 54"},
        {"NegativeSize", [](TTImage& i) { i.Header.Height = -3; }, "TT picture size 5 x -3 is negative"},
        {"NoTileSize", [](TTImage& i) { i.Header.TileWidth = 0; }, "TT tile size 0 x 2 is below 1 x 1"},
        {"PixelMissing", [](TTImage& i) { i.Pixels.pop_back(); }, "TT picture holds 14 pixels, not 5 x 3"},
        {"LeftoverMissing", [](TTImage& i) { i.TileLeftovers.pop_back(); },
         "TT tiles leave 17 bytes unused, not 16"},
        {"GridShrunk", [](TTImage& i) { i.Header.TilesDown = 1; }, "TT tiles leave 6 bytes unused, not 17"},
    };
    for (const Case& c : cases) {
        TTImage image = good;
        c.change(image);
        EXPECT_EQ(RefusalOf(EncodeTT(image)), c.reason) << c.name;
    }
}

TEST(TTModelTest, APixelNoTileCoversMustStayZero) {
    // 4 x 3 in one row of 2 x 2 tiles: the bottom row lies outside every tile.
    TTImage image = ReadTT(test::TTFile({4, 3, 2, 1, 2, 2}, Bytes(8, 0x11)));
    EXPECT_EQ(image.Pixels[8], 0);
    EXPECT_TRUE(EncodeTT(image).Ok());
    image.Pixels[2 * 4 + 3] = 9;
    EXPECT_EQ(RefusalOf(EncodeTT(image)), "TT pixel (3, 2) lies outside every tile and is not 0");
    // Beside the grid too: one tile column of a 3-wide picture.
    TTImage narrow = ReadTT(test::TTFile({3, 2, 1, 1, 2, 2}, Bytes(4, 0x11)));
    narrow.Pixels[5] = 1;
    EXPECT_EQ(RefusalOf(EncodeTT(narrow)), "TT pixel (2, 1) lies outside every tile and is not 0");
}

TEST(TTModelTest, AHeaderBeyondTheLimitsIsStillWritten) {
    // A TT file the readers here find too large is a TT file all the same.
    TTImage image;
    image.Header.Magic = kTTMagic;
    image.Header.Width = 65533;
    image.Header.Height = 0;
    const Result<Bytes> bytes = EncodeTT(image);
    ASSERT_TRUE(bytes.Ok()) << bytes.Reason();
    MemoryInput input("wide.tt", bytes.Value());
    TTTHeader header;
    EXPECT_EQ(ExamineTTHeader(input, header), HeaderVerdict::kTooLarge);
}

TEST(CODModelTest, ReadChangeWrite) {
    const Bytes original = {0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x08, 0x80, 0x01};
    MemoryInput input("t.cod", original);
    CODImage image;
    ASSERT_EQ(ReadCODImage(input, image), HeaderVerdict::kValid);
    EXPECT_EQ(image.Header.Width, 3);
    EXPECT_EQ(image.Pixels, (Bytes{0x00, 0x02, 0x04, 0x08, 0x80, 0x01}));
    image.Pixels[5] = 0x7F;
    Bytes expected = original;
    expected[9] = 0x7F;
    EXPECT_EQ(Written(EncodeCOD(image)), expected);
    image.Pixels.push_back(0);
    EXPECT_EQ(RefusalOf(EncodeCOD(image)), "COD picture holds 7 pixels, not 3 x 2");
}

spritedump_test::Frame Pixel(std::uint8_t value) { return {1, 1, {0x01, value}}; }

// A palette, a plain sprite block, an unknown block, a sprite block whose
// frame 0 is its header alone behind a decreasing entry, and a palette.
Bytes TwoSpriteBlocks() {
    Bytes odd = FrameBytes({9, 9, {}});
    spritedump_test::Append(odd, FrameBytes({2, 1, {}}));            // frame 0 at 60, its header alone
    spritedump_test::Append(odd, FrameBytes({2, 1, {0x02, 0x06}}));  // frame 1 at 120
    spritedump_test::Append(odd, FrameBytes(Pixel(7)));              // frame 2 at 182
    SSFile file;
    file.Palette({{1, 2, 3, 4}})
        .Sprites({Pixel(1), {0, 0, {}}, Pixel(2)})
        .Block("MISC", 12, {9, 8, 7, 6})
        .SpriteBlock(3, {60, 0, 182}, odd)
        .Palette({{5, 6, 7, 8}});
    return file.bytes();
}

// Where each block of the file begins and ends, by the walk over it.
std::vector<std::pair<std::size_t, std::size_t>> BlockSpans(const Bytes& file) {
    MemoryInput input("t.ss", file);
    SSSpriteFile model;
    EXPECT_EQ(ReadSSFile(input, model), HeaderVerdict::kValid);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t position = kSSFileHeaderSize;
    for (const SSBlock& block : model.Blocks) {
        SSSpriteFile one;
        one.Blocks.push_back(block);
        const std::size_t length = Written(EncodeSS(one)).size() - kSSFileHeaderSize;
        spans.emplace_back(position, position + length);
        position += length;
    }
    return spans;
}

TEST(SSModelTest, AChangedFrameLaysOutItsBlockAnewAndLeavesTheOtherBlocksAsTheyWere) {
    const Bytes original = TwoSpriteBlocks();
    SSSpriteFile model = ReadSS(original);
    ASSERT_EQ(model.Blocks.size(), 5u);
    auto& odd = std::get<SSSpriteBlock>(model.Blocks[3]);
    const std::vector<SSFrame> before = odd.Frames();
    EXPECT_EQ(odd.Table(), (TSpriteList{60, 0, 182, 244}));
    ASSERT_TRUE(odd.SetFramePixels(1, 3, 2, {4, 4, 4, 5, 6, 6}).Ok());
    EXPECT_FALSE(odd.HoldsBytesAsRead());
    // Frames one behind the other: a header alone, a header and the 7 bytes
    // of "03 04" and "00 03 05 06 06", a header and 2 bytes.
    EXPECT_EQ(odd.Table(), (TSpriteList{0, 60, 127, 189}));
    EXPECT_EQ(odd.Header().Size, 56 + 3 * 4 + 189);

    const Bytes written = Written(EncodeSS(model));
    const auto spans = BlockSpans(original);
    const auto new_spans = BlockSpans(written);
    // The blocks in front of the changed one and behind it are unchanged.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(spans[3].first),
                           written.begin()));
    EXPECT_TRUE(std::equal(original.begin() + static_cast<std::ptrdiff_t>(spans[4].first), original.end(),
                           written.begin() + static_cast<std::ptrdiff_t>(new_spans[4].first),
                           written.end()));

    const SSSpriteFile read_back = ReadSS(written);
    const auto& laid_out = std::get<SSSpriteBlock>(read_back.Blocks[3]);
    ASSERT_EQ(laid_out.Frames().size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(laid_out.Frames()[i].Packed, before[i].Packed) << i;  // reused as it was
        EXPECT_EQ(laid_out.Frames()[i].Header.Width, before[i].Header.Width) << i;
        EXPECT_EQ(laid_out.Frames()[i].Header.Bytes24To59, before[i].Header.Bytes24To59) << i;
    }
    const SSFrame& changed = laid_out.Frames()[1];
    EXPECT_EQ(changed.Header.Width, 3);
    EXPECT_EQ(changed.Header.Height, 2);
    EXPECT_EQ(changed.Header.Bytes0To15, before[1].Header.Bytes0To15);
    EXPECT_EQ(DecodeFramePixels(changed.Header, changed.Packed, "t.ss", 1), (TBuffer{4, 4, 4, 5, 6, 6}));
    // Frame 0, a header alone with a size, still decodes to zeros.
    EXPECT_EQ(DecodeFramePixels(laid_out.Frames()[0].Header, laid_out.Frames()[0].Packed, "t.ss", 0),
              (TBuffer{0, 0}));
}

TEST(SSModelTest, TheStepWiseReaderSeesTheChangedFileAsTheModelDoes) {
    SSSpriteFile model = ReadSS(TwoSpriteBlocks());
    auto& plain = std::get<SSSpriteBlock>(model.Blocks[1]);
    ASSERT_TRUE(plain.SetFramePixels(2, 2, 2, {8, 8, 8, 9}).Ok());
    ASSERT_TRUE(plain.SetFramePixels(0, 0, 0, {}).Ok());
    MemoryInput input("t.ss", Written(EncodeSS(model)));
    std::array<std::uint8_t, kSSFileHeaderSize> header{};
    ASSERT_EQ(ExamineSSHeader(input, header), HeaderVerdict::kValid);
    SSReader reader(input);
    std::vector<TBuffer> frames;
    while (const auto block = reader.NextBlock()) {
        if (KindOfBlock(*block) != BlockKind::kSprite) {
            reader.SkipBlock(*block);  // the palette's size field leads to the next block
            continue;
        }
        reader.ReadSpriteBlockStart(block->Size);
        while (reader.MoreFrames()) {
            const TFrameHeader frame = reader.NextFrameHeader();
            frames.push_back(IsEmptyFrame(frame) ? TBuffer{} : reader.ReadFramePixels(frame));
        }
    }
    EXPECT_EQ(frames, (std::vector<TBuffer>{{}, {}, {8, 8, 8, 9}, {0, 0}, {6, 6}, {7}}));
}

TEST(SSModelTest, EachSpriteBlockIsDrawnWithThePaletteInFrontOfIt) {
    const SSSpriteFile model = ReadSS(TwoSpriteBlocks());
    TPalette first{};
    first[4 * 4 + 0] = 4;  // entry (1, 2, 3) for index 4, scaled
    first[4 * 4 + 1] = 8;
    first[4 * 4 + 2] = 12;
    EXPECT_EQ(PaletteBefore(model, 0), TPalette{});
    EXPECT_EQ(PaletteBefore(model, 1), first);
    EXPECT_EQ(PaletteBefore(model, 3), first);  // the unknown block between changes nothing
    TPalette last{};
    last[4 * 8 + 0] = 20;
    last[4 * 8 + 1] = 24;
    last[4 * 8 + 2] = 28;
    EXPECT_EQ(PaletteBefore(model, 5), last);
    EXPECT_EQ(PaletteBefore(model, 99), last);
}

TEST(SSModelTest, FrameChangesThatCannotBeMadeAreRefused) {
    SSSpriteBlock block({SSFrame{}});
    EXPECT_EQ(RefusalOf(block.SetFramePixels(1, 1, 1, {0})), "SS sprite block has no frame 1");
    EXPECT_EQ(RefusalOf(block.SetFramePixels(0, -1, 1, {})), "SS frame size is negative");
    EXPECT_EQ(RefusalOf(block.SetFramePixels(0, 65536, 65536, {})), "SS frame has more pixels than a 32-bit count");
    EXPECT_EQ(RefusalOf(block.SetFramePixels(0, 2, 2, {1, 2, 3})), "SS frame of 2 x 2 pixels holds 3");
    EXPECT_EQ(RefusalOf(block.SetFrame(3, SSFrame{})), "SS sprite block has no frame 3");
    // An empty frame keeps no packed data, or the walk would read it as a block.
    SSFrame empty;
    empty.Packed = {1, 2, 3};
    ASSERT_TRUE(block.SetFrame(0, empty).Ok());
    EXPECT_TRUE(block.Frames()[0].Packed.empty());
}

TEST(SSModelTest, BlocksThatCannotBeWrittenAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        SSBlock block;
        bool last;
        const char* reason;
    };
    SSPaletteBlock full;
    full.Entries.resize(257);
    const Case cases[] = {
        {"PaletteOfAnotherTag", SSPaletteBlock{TBlockHeader{{'L', 'A', 'P', 'S'}, 12}, {}}, true,
         "SS palette block's tag is not \"LAP \""},
        {"TooManyEntries", full, true, "SS palette block with 257 entries (0 to 256 allowed)"},
        {"UnknownOfAKnownTag", SSUnknownBlock{TBlockHeader{kSpriteTag, 8}, {}}, true,
         "SS block \"SS  \" is a known block kind"},
        {"UnknownBelowEight", SSUnknownBlock{TBlockHeader{{'A', 'B', 'C', 'D'}, 7}, {}}, true,
         "SS block \"ABCD\" has a size below 8"},
        {"BodyLongerThanItsSize", SSUnknownBlock{TBlockHeader{{'A', 'B', 'C', 'D'}, 9}, {1, 2}}, true,
         "SS block \"ABCD\" holds 2 bytes, its size says 1"},
        {"ShortBodyNotLast", SSUnknownBlock{TBlockHeader{{'A', 'B', 'C', 'D'}, 20}, {1, 2}}, false,
         "SS block \"ABCD\" holds 2 bytes, its size says 12"},
    };
    for (const Case& c : cases) {
        SSSpriteFile file;
        file.Blocks.push_back(c.block);
        if (!c.last) file.Blocks.push_back(SSPaletteBlock{});
        EXPECT_EQ(RefusalOf(EncodeSS(file)), c.reason) << c.name;
    }
    // The last block may end before its size says: the file ended there.
    SSSpriteFile cut;
    cut.Blocks.push_back(SSUnknownBlock{TBlockHeader{{'A', 'B', 'C', 'D'}, 20}, {1, 2}});
    EXPECT_TRUE(EncodeSS(cut).Ok());
}

}  // namespace
}  // namespace tharn
