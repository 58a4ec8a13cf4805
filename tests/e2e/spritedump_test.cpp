// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>

#include "spritedump_fixture.h"

namespace tharn::spritedump_test {
namespace {

// Components go up to 63 and are multiplied by 4 for the BMP, so 63 becomes 252 and the entry for
// slot 255 becomes blue 4, green 8, red 12. Slots without an entry stay black. Slot 255 covers the
// upper end of the table.
const std::vector<PaletteEntry> kPalette = {{63, 0, 0, 1}, {0, 63, 0, 2}, {10, 20, 30, 3}, {1, 2, 3, 255},
                                            {5, 5, 5, 3}};  // the later entry for slot 3 wins

// Pads with zeros to at least the given digits, as the program does in its file names: Number(3,
// 2) is "03". A longer value is not cut, so Number(12, 1) is "12".
std::string Number(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

TEST(SpritedumpTest, EveryFrameBecomesABmpNamedByItsNumber) {
    test::TempDir dir;
    // Twelve frames of different widths (padding 0 to 3 bytes); frame 3 is empty.
    std::vector<Frame> frames;
    std::vector<Bytes> pixels;
    for (int i = 0; i < 12; ++i) {
        // Widths run from 1 to 12 and heights cycle through 1, 2, 3. BMP rows are padded to a
        // multiple of 4 bytes, so width 1 needs 3 bytes, width 2 needs 2, width 3 needs 1 and
        // width 8 none.
        std::int32_t width = i == 3 ? 0 : 1 + i;
        std::int32_t height = i == 3 ? 0 : 1 + i % 3;
        pixels.push_back(PatternPixels(width, height, i));
        // The largest frame has 12 x 3 = 36 pixels, so one literal packet holds it. Frame 3 has no
        // pixels and thus no packet, just its header.
        frames.push_back({width, height, LiteralPackets(pixels.back())});
    }
    test::WriteFileBytes(dir / "walk.ss", SSFile().Palette(kPalette).Sprites(frames).bytes());

    auto result = test::RunProgram("spritedump", {"walk.ss"}, dir.Path());
    std::vector<std::string> lines = {"Analyzing walk.ss", "Reading palette", "Found 12 sprite frames"};
    std::vector<std::string> files = {"walk.ss"};
    for (int i = 0; i < 12; ++i) {
        // Twelve frames need two digits, so even the first number is written "00". The empty frame
        // keeps its number but gets no file, which leaves a gap at 03.
        lines.push_back("  Converting frame #" + Number(i, 2));
        if (i == 3)
            lines.push_back("    Empty frame");
        else
            files.push_back("walk#" + Number(i, 2) + ".bmp");
    }
    EXPECT_EQ(result.out, Lines(lines));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    // The listing is compared in sorted order, and "walk.ss" was put in first although '#' sorts
    // before '.'.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(test::ListTree(dir.Path()), files);
    TPalette palette = ExpectedPalette(kPalette);
    // Checks the test's own helper: if it let the first entry win, the comparisons below would
    // expect the wrong colours.
    EXPECT_EQ(palette[4 * 3], 20);  // blue of slot 3: from (5, 5, 5), not (10, 20, 30)
    for (int i = 0; i < 12; ++i)
        if (i != 3)
            ExpectBmp(dir / ("walk#" + Number(i, 2) + ".bmp"), frames[static_cast<std::size_t>(i)].width,
                      frames[static_cast<std::size_t>(i)].height, palette, pixels[static_cast<std::size_t>(i)]);
}

TEST(SpritedumpTest, RunsAndLiteralsFillTheFrameAndTheRestStaysZero) {
    test::TempDir dir;
    // A packet is a count and a value to repeat, or 0, a count and that many literal pixels. In
    // the third frame five 1s leave room for one pixel, so the run of three 2s gives a single 2
    // and the bytes behind it go unused. In the fourth, one 4 is followed by a literal of 9 pixels
    // with just 8 and 7 present; the remaining three stay 0.
    std::vector<Frame> frames = {
        {3, 2, {0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x09}},  // 5 5 5 / 1 2 3, a stray last byte
        {3, 2, {0x02, 0x07}},                                      // 7 7 0 / 0 0 0
        {3, 2, {0x05, 0x01, 0x03, 0x02, 0x04, 0x09}},              // stops at the last pixel
        {3, 2, {0x01, 0x04, 0x00, 0x09, 0x08, 0x07}},              // a literal cut by the end of the data
    };
    test::WriteFileBytes(dir / "runs.ss", SSFile().Palette(kPalette).Sprites(frames).bytes());
    auto result = test::RunProgram("spritedump", {"runs.ss"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::vector<Bytes> expected = {
        {5, 5, 5, 1, 2, 3}, {7, 7, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 2}, {4, 8, 7, 0, 0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectBmp(dir / ("runs#" + std::to_string(i) + ".bmp"), 3, 2, ExpectedPalette(kPalette), expected[i]);
}

// The 8-byte file header may be followed directly by the end of the file. This is a normal end
// with status 0, whereas a few stray bytes behind a block are a failure.
TEST(SpritedumpTest, FileHeaderAloneIsAnalyzedAndWritesNothing) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "empty.ss", SSFile().bytes());
    auto result = test::RunProgram("spritedump", {"empty.ss"}, dir.Path());
    EXPECT_EQ(result.out, "Analyzing empty.ss\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"empty.ss"}));
}

// The digits follow the count, not the highest number: 10 frames are numbered 00 to 09 although 9
// would fit one digit, and 100 frames get three digits although the last is 99. A count of 0 has
// no frame to number.
struct CountCase {
    std::int32_t count;
    int digits;
    // With empty frames the large case checks the numbering through the output lines without
    // writing a hundred BMPs.
    bool empty_frames;
};

// Gives GoogleTest a readable form of the case in place of a dump of its bytes.
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.count << " frames"; }

class SpritedumpCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(SpritedumpCountTest, FrameNumbersHaveTheDigitsOfTheCount) {
    const CountCase& c = GetParam();
    test::TempDir dir;
    std::vector<Frame> frames;
    // The pixel's value is the frame number, so a BMP written under the wrong number would be
    // noticed.
    for (int i = 0; i < c.count; ++i)
        frames.push_back(c.empty_frames ? Frame{} : Frame{1, 1, {0x01, static_cast<std::uint8_t>(i)}});
    test::WriteFileBytes(dir / "s.ss", SSFile().Sprites(frames).bytes());

    auto result = test::RunProgram("spritedump", {"s.ss"}, dir.Path());
    std::vector<std::string> lines = {"Analyzing s.ss", "Found " + std::to_string(c.count) + " sprite frames"};
    std::vector<std::string> files;
    for (int i = 0; i < c.count; ++i) {
        lines.push_back("  Converting frame #" + Number(i, c.digits));
        if (c.empty_frames)
            lines.push_back("    Empty frame");
        else
            files.push_back("s#" + Number(i, c.digits) + ".bmp");
    }
    // Names of equal digits are added in rising order and '#' sorts before '.', so with the source
    // added last the list is already sorted.
    files.push_back("s.ss");
    EXPECT_EQ(result.out, Lines(lines));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(test::ListTree(dir.Path()), files);
    // With empty frames the condition is false from the start and no BMP is looked for.
    for (int i = 0; i < c.count && !c.empty_frames; ++i)
        ExpectBmp(dir / ("s#" + Number(i, c.digits) + ".bmp"), 1, 1, TPalette{}, {static_cast<std::uint8_t>(i)});
}

INSTANTIATE_TEST_SUITE_P(Counts, SpritedumpCountTest,
                         testing::Values(CountCase{0, 1, false}, CountCase{1, 1, false}, CountCase{9, 1, false},
                                         CountCase{10, 2, false}, CountCase{100, 3, true}));

TEST(SpritedumpTest, NegativeSizesAreEmptyFrames) {
    test::TempDir dir;
    // The sizes are chosen so that the product alone would mislead. -2 x -3 gives a positive 6, so
    // the sign of the sides has to count. 65536 x 65536 is 2^32, which is 0 in 32 bits; it must
    // come out as empty and not as a frame that is too wide, so emptiness is decided before the
    // size limits apply.
    std::vector<Frame> frames = {{-2, -3, {0x06, 0x01}}, {-1, 4, {}}, {65536, 65536, {}}, {2, 0, {}}};
    test::WriteFileBytes(dir / "neg.ss", SSFile().Sprites(frames).bytes());
    auto result = test::RunProgram("spritedump", {"neg.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing neg.ss", "Found 4 sprite frames", "  Converting frame #0",
                                 "    Empty frame", "  Converting frame #1", "    Empty frame", "  Converting frame #2",
                                 "    Empty frame", "  Converting frame #3", "    Empty frame"}));
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"neg.ss"}));
}

TEST(SpritedumpTest, UnknownBlocksAreReportedAndSkippedBySize) {
    test::TempDir dir;
    SSFile file;
    // Tags are matched by case, so "lap " and "ss  " are unknown, and the file's magic has no
    // meaning as a block. The size counts the 8 bytes of tag and size field: 12 means 4 bytes of
    // content, 8 means none. Sizes 9 and 10 show that the next block starts right behind, without
    // alignment. The tag with a zero byte needs its length given, or it would end after "AB",
    // which is also as far as the program prints it.
    file.Block("SS4M", 12, {1, 2, 3, 4})
        .Block(std::string_view("AB\0D", 4), 8, {})
        .Block("lap ", 9, {0xFF})
        .Block("ss  ", 10, {0x00, 0x00})
        .Palette(kPalette)
        .Sprites({{2, 1, {0x02, 0x03}}});
    test::WriteFileBytes(dir / "odd.ss", file.bytes());
    auto result = test::RunProgram("spritedump", {"odd.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing odd.ss", "Unknown block type SS4M, skipping",
                                 "Unknown block type AB, skipping", "Unknown block type lap , skipping",
                                 "Unknown block type ss  , skipping", "Reading palette", "Found 1 sprite frames",
                                 "  Converting frame #0"}));
    EXPECT_EQ(result.exit_status, 0);
    ExpectBmp(dir / "odd#0.bmp", 2, 1, ExpectedPalette(kPalette), {3, 3});
}

TEST(SpritedumpTest, SizeFieldsOfPaletteAndSpriteBlocksBelowEightAreNoFailure) {
    // A palette block ends behind its last entry, whatever its size field
    // says; a sprite block of N = 0 ends behind its 48-byte header.
    test::TempDir dir;
    // Built by hand because Palette() computes a fitting size field, and this test needs one that
    // doesn't fit.
    Bytes palette_body;
    PutI32(palette_body, 1);                              // entry count
    palette_body.insert(palette_body.end(), {10, 20, 30, 2});  // blue, green, red, slot
    SSFile file;
    // If the reader moved on by these sizes, it would land inside the blocks and miss what
    // follows. The last sprite block is thus the real check: its frame must be found and drawn
    // with the palette read here. An unknown block with size 4 fails instead, as its size is the
    // sole way past it.
    file.Block("LAP ", 0, palette_body)   // size field 0
        .SpriteBlock(0, {}, {}, 4)        // size field 4
        .Sprites({{1, 1, {0x01, 0x02}}});
    test::WriteFileBytes(dir / "sizes.ss", file.bytes());
    auto result = test::RunProgram("spritedump", {"sizes.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing sizes.ss", "Reading palette", "Found 0 sprite frames",
                                 "Found 1 sprite frames", "  Converting frame #0"}));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
    ExpectBmp(dir / "sizes#0.bmp", 1, 1, ExpectedPalette({{10, 20, 30, 2}}), {2});
}

TEST(SpritedumpTest, EachSpriteBlockUsesThePaletteOfItsStartAndOverwritesEarlierNumbers) {
    test::TempDir dir;
    // Sets slot 3 alone. A palette block starts again from black, so slots 1, 2 and 255 of the
    // first palette must be gone in the last BMP.
    const std::vector<PaletteEntry> second = {{1, 1, 1, 3}};
    SSFile file;
    file.Sprites({{1, 1, {0x01, 0x03}}})                       // before any palette: black
        .Palette(kPalette)
        .Sprites({{2, 1, {0x02, 0x01}}, {1, 2, {0x02, 0x02}}})  // #0 and #1 with the first palette
        .Palette(second)
        .Sprites({{3, 1, {0x03, 0x03}}});                      // #0 again, with the second palette
    test::WriteFileBytes(dir / "two.ss", file.bytes());
    auto result = test::RunProgram("spritedump", {"two.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing two.ss", "Found 1 sprite frames", "  Converting frame #0",
                                 "Reading palette", "Found 2 sprite frames", "  Converting frame #0",
                                 "  Converting frame #1", "Reading palette", "Found 1 sprite frames",
                                 "  Converting frame #0"}));
    EXPECT_EQ(result.exit_status, 0);
    // Three sprite blocks with four frames leave two BMPs, because numbering starts at 0 in each
    // block and #0 is written three times.
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"two#0.bmp", "two#1.bmp", "two.ss"}));
    ExpectBmp(dir / "two#0.bmp", 3, 1, ExpectedPalette(second), {3, 3, 3});
    // The last block has one frame, so #1 of the block before stays as it was, with the first
    // palette.
    ExpectBmp(dir / "two#1.bmp", 1, 2, ExpectedPalette(kPalette), {2, 2});
}

TEST(SpritedumpTest, SpriteBlockBeforeAnyPaletteIsDrawnInBlack) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "dark.ss", SSFile().Sprites({{2, 2, {0x04, 0x07}}}).Palette(kPalette).bytes());
    auto result = test::RunProgram("spritedump", {"dark.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing dark.ss", "Found 1 sprite frames", "  Converting frame #0",
                                 "Reading palette"}));
    EXPECT_EQ(result.exit_status, 0);
    // The pixels keep their index 7; just the colours are black. The palette behind the block is
    // still read and reported, but comes too late for the frame.
    ExpectBmp(dir / "dark#0.bmp", 2, 2, TPalette{}, {7, 7, 7, 7});
}

TEST(SpritedumpTest, FramesOutOfOrderFollowTheTable) {
    // Offsets 0 and 0: frame 0 (2 x 1 pixels) is taken to be its header alone
    // and gets no data; frame 1 follows right behind that header and owns the
    // rest of the 128-byte area: 128 - 60 - 60 = 8 bytes of packed data.
    test::TempDir dir;
    Bytes area = FrameBytes({2, 1, {}});
    // The literal packet 0, 4, 1, 2, 3, 4 fills the four pixels of this frame; the run 1, 9 behind
    // it has no pixel left to set.
    Append(area, FrameBytes({2, 2, {0x00, 0x04, 1, 2, 3, 4, 0x01, 0x09}}));
    test::WriteFileBytes(dir / "alone.ss", SSFile().SpriteBlock(2, {0, 0}, area).bytes());
    auto result = test::RunProgram("spritedump", {"alone.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing alone.ss", "Found 2 sprite frames", "  Converting frame #0",
                                 "  Converting frame #1"}));
    EXPECT_EQ(result.exit_status, 0);
    // Without packed data the pixels keep their starting value 0, and a BMP is still written
    // because the frame's size is not empty.
    ExpectBmp(dir / "alone#0.bmp", 2, 1, TPalette{}, {0, 0});
    ExpectBmp(dir / "alone#1.bmp", 2, 2, TPalette{}, {1, 2, 3, 4});
}

TEST(SpritedumpTest, WildcardRunReportsFilesThatAreNotSSFiles) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "art");
    test::WriteFileBytes(dir / "art" / "a.ss", SSFile().Sprites({{1, 1, {0x01, 0x02}}}).bytes());
    // The upper-case name must be matched by "*.ss" too. Its 3 bytes are fewer than the 4 of the
    // magic.
    test::WriteFileBytes(dir / "art" / "B.SS", test::ToBytes("SS4"));       // too short
    test::WriteFileBytes(dir / "art" / "c.ss", test::ToBytes("SS4Nxxxx"));  // another magic
    test::WriteFileBytes(dir / "art" / "d.ss", SSFile().bytes());
    auto result = test::RunProgram("spritedump", {"art/*.ss"}, dir.Path());
    // Files that don't start with the magic are reported on standard output and passed over, and
    // the run still ends with status 0; a break behind the magic would stop it. The order a, B, c,
    // d disregards case.
    EXPECT_EQ(result.out, Lines({"Analyzing art/a.ss", "Found 1 sprite frames", "  Converting frame #0",
                                 "art/B.SS is not a valid SS file.", "art/c.ss is not a valid SS file.",
                                 "Analyzing art/d.ss"}));
    EXPECT_EQ(result.exit_status, 0);
    // The listing is in byte order, so B.SS stands before a#0.bmp here, unlike in the program's
    // output.
    EXPECT_EQ(test::ListTree(dir.Path()),
              (std::vector<std::string>{"art/", "art/B.SS", "art/a#0.bmp", "art/a.ss", "art/c.ss", "art/d.ss"}));
    ExpectBmp(dir / "art" / "a#0.bmp", 1, 1, TPalette{}, {2});
}

}  // namespace
}  // namespace tharn::spritedump_test
