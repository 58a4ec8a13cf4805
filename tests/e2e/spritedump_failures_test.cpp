// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "spritedump_fixture.h"

namespace tharn::spritedump_test {
namespace {

// A file that breaks the format somewhere: the lines up to the break, then
// the report on standard error and exit status 1.
struct FailureCase {
    // Shown through PrintTo when a case fails. The suite gives no name generator, so the tests
    // themselves are numbered.
    const char* name;
    Bytes file;
    // Output that must appear before the break. The "Analyzing" line is left out because the test
    // adds it for every case.
    std::vector<std::string> lines_after_analyzing;
    // The message without the program and file name in front and the line feed behind.
    std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Puts the extra bytes behind a complete block of 0 frames. A block starts with a 4-byte tag and a
// 4-byte size, so 1 and 7 bytes are the shortest and longest incomplete starts, and the block
// before them is still reported.
Bytes Trailing(std::size_t count) {
    return SSFile().Sprites({}).Raw(Bytes(count, 0x41)).bytes();
}

class SpritedumpFailureTest : public testing::TestWithParam<FailureCase> {};

// Compares the whole output, so the report must come at exactly the expected point. The folder
// must still hold the input alone: a frame that fails may not leave a partly written BMP.
TEST_P(SpritedumpFailureTest, EndsWithACheckedFailure) {
    const FailureCase& c = GetParam();
    test::TempDir dir;
    test::WriteFileBytes(dir / "bad.ss", c.file);
    auto result = test::RunProgram("spritedump", {"bad.ss"}, dir.Path());
    std::vector<std::string> lines = {"Analyzing bad.ss"};
    lines.insert(lines.end(), c.lines_after_analyzing.begin(), c.lines_after_analyzing.end());
    EXPECT_EQ(result.out, Lines(lines));
    EXPECT_EQ(result.err, "spritedump: bad.ss: " + c.reason + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"bad.ss"}));
}

// For cases that break inside frame 0. The "Converting" line is written before the frame is
// examined, so it appears even when the frame's offset is bad.
const std::vector<std::string> kFoundOne = {"Found 1 sprite frames", "  Converting frame #0"};

// A sprite block has 56 bytes before its table, 4 per table entry, and frames with a 60-byte
// header. A size of 56 + 4 + 30 thus leaves 30 - 60 = -30 bytes for packed data. With 56 + 4 + 60
// + 10 the frame claims 10 bytes where the file holds 2. The count 0x40000000 needs a table of
// 2^32 bytes, which would wrap to 0 in 32 bits, yet must be reported as the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Files, SpritedumpFailureTest,
    testing::Values(
        FailureCase{"OneByteBehindTheLastBlock", Trailing(1), {"Found 0 sprite frames"}, "unexpected end of file"},
        FailureCase{"SevenBytesBehindTheLastBlock", Trailing(7), {"Found 0 sprite frames"}, "unexpected end of file"},
        FailureCase{"PaletteCountAbove256", SSFile().Palette({}, 257).bytes(), {"Reading palette"},
                    "palette block with 257 entries (0 to 256 allowed)"},
        FailureCase{"NegativePaletteCount", SSFile().Palette({}, -1).bytes(), {"Reading palette"},
                    "palette block with -1 entries (0 to 256 allowed)"},
        FailureCase{"PaletteEntriesCut", SSFile().Palette({}, 2).Raw({1, 2, 3, 4, 5}).bytes(), {"Reading palette"},
                    "unexpected end of file"},
        FailureCase{"BlockSizeBelowEight", SSFile().Block("JUNK", 4, {}).bytes(), {}, "block size 4 is below 8"},
        FailureCase{"NegativeFrameCount", SSFile().SpriteBlock(-1, {}, {}).bytes(), {}, "negative frame count -1"},
        FailureCase{"FrameTableLongerThanTheFile", SSFile().SpriteBlock(0x40000000, {0, 0}, {}).bytes(), {},
                    "unexpected end of file"},
        FailureCase{"OffsetBehindTheEnd", SSFile().SpriteBlock(1, {5000}, FrameBytes({1, 1, {0x01, 0x01}})).bytes(),
                    kFoundOne, "unexpected end of file"},
        FailureCase{"OffsetBeforeTheStart", SSFile().SpriteBlock(1, {-1000}, FrameBytes({1, 1, {}})).bytes(),
                    kFoundOne, "seek to a negative position"},
        FailureCase{"PackedDataBehindTheEnd",
                    SSFile().SpriteBlock(1, {0}, FrameBytes({2, 2, {0x04, 0x01}}), 56 + 4 + 60 + 10).bytes(),
                    kFoundOne, "unexpected end of file"},
        FailureCase{"EntriesCloserThanAHeader",
                    SSFile().SpriteBlock(1, {0}, FrameBytes({2, 2, {0x04, 0x01}}), 56 + 4 + 30).bytes(), kFoundOne,
                    "frame 0 has a negative packed length (-30)"},
        FailureCase{"FrameTooWide", SSFile().Sprites({{65533, 1, {0x01, 0x01}}}).bytes(), kFoundOne,
                    "frame 0 is 65533 x 1 pixels, more than 65532 x 65535"},
        FailureCase{"FrameTooHigh", SSFile().Sprites({{1, 65536, {0x01, 0x01}}}).bytes(), kFoundOne,
                    "frame 0 is 1 x 65536 pixels, more than 65532 x 65535"},
        FailureCase{"FarMorePixelsThanTheDataCanFill", SSFile().Sprites({{20000, 20000, {0x01, 0x01}}}).bytes(),
                    kFoundOne, "frame 0 has 400000000 pixels, more than its 2 bytes of packed data can fill"}));

TEST(SpritedumpFailureTest, FilesWrittenBeforeStayAndLaterMatchesAreNotHandled) {
    test::TempDir dir;
    // Frame 0 converts; frame 1 would begin where the file ends.
    Bytes area = FrameBytes({1, 1, {0x01, 0x05}});
    // The area is 60 header bytes and 2 packed bytes, so offset 62 is its end and also the end of
    // the file. Frame 0 gets 62 - 0 - 60 = 2 bytes of data.
    test::WriteFileBytes(dir / "a.ss", SSFile().SpriteBlock(2, {0, 62}, area).bytes());
    test::WriteFileBytes(dir / "b.ss", SSFile().Sprites({{1, 1, {0x01, 0x02}}}).bytes());
    // The pattern matches both files. b.ss is valid, so its missing "Analyzing" line and BMP show
    // that the failure in a.ss ended the whole run.
    auto result = test::RunProgram("spritedump", {"?.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing a.ss", "Found 2 sprite frames", "  Converting frame #0",
                                 "  Converting frame #1"}));
    EXPECT_EQ(result.err, "spritedump: a.ss: unexpected end of file\n");
    EXPECT_EQ(result.exit_status, 1);
    // '#' sorts before '.', so the BMP comes ahead of its source in the listing.
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"a#0.bmp", "a.ss", "b.ss"}));
    ExpectBmp(dir / "a#0.bmp", 1, 1, TPalette{}, {5});
}

TEST(SpritedumpFailureTest, ABmpThatCannotBeWrittenEndsTheRun) {
    test::TempDir dir;
    // A folder blocks the output whatever rights the user has; a write-protected folder would not
    // stop an administrator.
    std::filesystem::create_directory(dir / "in#0.bmp");  // stands where the output must go
    test::WriteFileBytes(dir / "in.ss", SSFile().Sprites({{1, 1, {0x01, 0x02}}}).bytes());
    auto result = test::RunProgram("spritedump", {"in.ss"}, dir.Path());
    EXPECT_EQ(result.out, Lines({"Analyzing in.ss", "Found 1 sprite frames", "  Converting frame #0"}));
    // The message names the output by its full path, unlike messages about the input. The folder
    // is resolved first because a temporary path may lead through symbolic links.
    const std::string output = (std::filesystem::canonical(dir.Path()) / "in#0.bmp").string();
    // Checks the beginning alone; the reason behind the path is left open.
    EXPECT_EQ(result.err.rfind("spritedump: " + output + ": ", 0), 0u) << result.err;
    EXPECT_EQ(result.exit_status, 1);
}

}  // namespace
}  // namespace tharn::spritedump_test
