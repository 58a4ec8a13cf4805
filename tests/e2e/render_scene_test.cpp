// SPDX-License-Identifier: MIT
// POSIX only: reads the rendered PNG files with Qt, and the Windows build has no Qt
// tharn scene render: the viewer's Open DEF, drawing and Export BMP without a
// window.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>

#include "png/PNGDecoder.h"
#include "render/TTFixture.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// A 40 x 30 background in tiles of 16 x 16 (packed right-edge tiles) under a
// scene with rails, two overlapping hotspots and Windows-1252 texts.
const char* const kScene =
    "scenefile v5_00\n"
    "artbase: \"rooms\\hall\"\n"
    "rails { (2, 28) (20, 28) (20, 20) }\n"
    "hotspots {\n"
    "  { 5, 4, 15, 12, name: \"door\", verb: \"use\", prep: \"with\", feet_x: 10, feet_y: 20, facing: 3 }\n"
    "  { 12, 10, 30, 25, name: \"caf\xE9\", prep: \"\x01\x03\x04\x05\", verb: \"\x80\" }\n"
    "}\n";

// Three tiles across and two down: the widths are 16, 16 and 8, the heights 16 and 14, so both the
// right and the bottom edge have cut tiles.
test::TTPicture Background() { return test::PatternPicture(40, 30, 16, 16); }

// A temporary folder with the scene and its background in place, from which a test then changes or
// removes what it needs. Render, RenderTo and RunTharn differ in how much of the command line they
// fill in, and the program runs inside the folder in each case.
class RenderFolder {
public:
    RenderFolder() {
        fs::create_directories(dir_ / "rooms");
        test::WriteFileBytes(dir_ / "rooms/hall.tt", test::EncodeTT(Background()));
        test::WriteFileText(dir_ / "hall.def", kScene);
    }
    // Writes to out.bmp, the one file that Output reads back. A second call replaces the first
    // picture, so a test that compares two must read the first before it renders again.
    test::RunResult Render(std::vector<std::string> flags, const std::string& scene = "hall.def") const {
        return RenderTo("out.bmp", flags, scene);
    }
    // Flags go after both names. Tests about the position of options build the line themselves and
    // pass it to RunTharn.
    test::RunResult RenderTo(const std::string& output, std::vector<std::string> flags,
                             const std::string& scene = "hall.def") const {
        std::vector<std::string> arguments = {"scene", "render", scene, output};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        return RunTharn(arguments);
    }
    test::RunResult RunTharn(const std::vector<std::string>& arguments) const {
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    test::DecodedBmp Output() const { return test::DecodeBmpWithQt(dir_ / "out.bmp"); }
    const test::TempDir& Dir() const { return dir_; }

private:
    test::TempDir dir_;
};

// Rows run from the top and the high byte is masked off, so the result compares directly with
// 0xRRGGBB values. There is no range check: x and y must lie inside the picture.
TColorRGB At(const test::DecodedBmp& bmp, int x, int y) {
    return bmp.rgb[static_cast<std::size_t>(y * bmp.width + x)] & 0xFFFFFFu;
}

TEST(RenderSceneTest, WithoutFlagsWritesTheBackgroundAsA24BitBMP) {
    RenderFolder folder;
    const test::RunResult run = folder.Render({});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const test::Bytes bytes = test::ReadFileBytes(folder.Dir() / "out.bmp");
    // 54 bytes of headers and 30 rows of 120 bytes make 3654. A width whose row is not a multiple
    // of four bytes would need padding in this sum.
    ASSERT_EQ(bytes.size(), 54u + 120u * 30u);  // rows of 40 x 3 bytes, no padding needed
    EXPECT_EQ(bytes[28], 24);                    // bits per pixel
    // Only the low byte of the height is read. A top-down file would store -30, whose low byte is
    // 226, and fail here.
    EXPECT_EQ(bytes[22], 30);                    // height positive: bottom-up
    const test::DecodedBmp bmp = folder.Output();
    ASSERT_TRUE(bmp.ok);
    ASSERT_EQ(bmp.width, 40);
    ASSERT_EQ(bmp.height, 30);
    const test::TTPicture background = Background();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(bmp, x, y), background.ColorAt(x, y)) << x << "," << y;
}

// The expected pixels follow from the scene's numbers. The first hotspot runs from (5, 4) to (15,
// 12), so its middle is (10, 8), where the facing square sits and from where the line for facing 3
// runs right. Pixels just before and at the end of a line pin down that its end point is left out.
TEST(RenderSceneTest, FlagsSwitchTheOverlaysOn) {
    RenderFolder folder;
    ASSERT_EQ(folder.Render({"--rails", "--hotspots", "--facings", "--feet"}).exit_status, 0);
    const test::DecodedBmp bmp = folder.Output();
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(At(bmp, 4, 28), 0xFFFFFFu);   // rail
    EXPECT_EQ(At(bmp, 20, 21), 0xFFFFFFu);  // rail, last segment up to (20, 20) excluded
    // The rail's end point keeps the background colour. It also lies inside the second hotspot,
    // which shows that rectangles are outlined and not filled.
    EXPECT_EQ(At(bmp, 20, 20), Background().ColorAt(20, 20));
    EXPECT_EQ(At(bmp, 5, 4), 0xFF0000u);    // rectangle corners
    EXPECT_EQ(At(bmp, 15, 12), 0xFF0000u);
    EXPECT_EQ(At(bmp, 11, 8), 0x0000FFu);   // facing square around (10, 8)
    EXPECT_EQ(At(bmp, 19, 8), 0x0000FFu);   // facing line to the right, up to x = 20 excluded
    EXPECT_EQ(At(bmp, 10, 20), 0xFF00FFu);  // feet cross
    EXPECT_EQ(At(bmp, 0, 0), 0xFF00FFu);    // the second hotspot has no feet: its arm at the corner
}

// Position 13,11 lies in both rectangles, x 12 to 15 and y 10 to 12 being common to them, so the
// status lists both hotspots in the order of the scene file. The Windows-1252 byte E9 must come
// out as C3 A9 and 80 as E2 82 AC in UTF-8.
TEST(RenderSceneTest, PointerPassPrintsTheStatusInUtf8AndHighlights) {
    RenderFolder folder;
    const test::RunResult run =
        folder.Render({"--hotspots", "--pointer", "13,11", "--active-hotspots", "--active-facings", "--active-feet"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "X: 13, Y: 11 door (with) [use] caf\xC3\xA9 (\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F) [\xE2\x82\xAC]\n");
    const test::DecodedBmp bmp = folder.Output();
    // One corner of each rectangle is checked, since both hotspots under the pointer have to
    // change colour and not just the first.
    EXPECT_EQ(At(bmp, 5, 4), 0xFFFF00u);
    EXPECT_EQ(At(bmp, 30, 25), 0xFFFF00u);
    // Feet and facings appear here although --feet and --facings were not given: the active flags
    // draw them by themselves for the hotspots under the pointer.
    EXPECT_EQ(At(bmp, 10, 20), 0x00FFFFu);
    EXPECT_EQ(At(bmp, 9, 8), 0x00FF00u);

    // A value that starts with a dash still belongs to --pointer, and the lowest 32-bit integer is
    // accepted. With no hotspot hit, the status ends after the coordinates.
    const test::RunResult outside = folder.Render({"--pointer", "-5,-2147483648"});
    ASSERT_EQ(outside.exit_status, 0) << outside.err;
    EXPECT_EQ(outside.out, "X: -5, Y: -2147483648\n");
}

// One way in which opening a scene can fail. The text in what is more than a label: the test
// compares it to decide whether to ask for a scene that does not exist.
struct FailureCase {
    const char* what;
    const char* scene_text;     // null: keep the folder's scene
    const char* background;     // "keep", "none", "short", "cut" or "huge"
    std::string message;        // the whole of standard error
};

// GoogleTest finds this function by argument type and uses it to print the case in its messages,
// instead of a dump of the struct's bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.what; }

class RenderFailureTest : public testing::TestWithParam<FailureCase> {};

// The folder starts out complete, and the case then spoils the scene, the background or the name
// asked for, so that a single fault is left to be reported.
TEST_P(RenderFailureTest, OpenFailuresWriteTheViewersBoxAndExit2WithoutAFile) {
    const FailureCase& failure = GetParam();
    RenderFolder folder;
    const fs::path dir = folder.Dir().Path();
    if (failure.scene_text != nullptr) test::WriteFileText(dir / "hall.def", failure.scene_text);
    const std::string background = failure.background;
    if (background == "none") fs::remove(dir / "rooms/hall.tt");
    // The file exists but its content does not pass as a TT file, which gives a different message
    // from a file that is absent.
    if (background == "short") test::WriteFileBytes(dir / "rooms/hall.tt", test::Bytes(1055, 0x20));
    // The second argument leaves out one of the six tiles. The header is still good, so the
    // failure comes when the tiles are loaded and the text says loading, not validity.
    if (background == "cut") test::WriteFileBytes(dir / "rooms/hall.tt", test::EncodeTT(Background(), 1));
    if (background == "huge") {
        // A header of 65532 x 21847 pixels in one tile, whose tile data is a
        // hole in a sparse file: present, yet never to be read.
        test::TTPicture huge;
        // One tile covers the whole picture, so leaving out that one tile makes EncodeTT give the
        // header without any pixel data.
        huge.width = huge.tile_width = 65532;
        huge.height = huge.tile_height = 21847;
        const test::Bytes header = test::EncodeTT(huge, /*missing_tiles=*/1);
        test::WriteFileBytes(dir / "rooms/hall.tt", header);
        // The file grows by one byte per pixel, 1431677604 bytes, so its length agrees with the
        // header. The refusal must then come from the picture's size and not from missing data.
        fs::resize_file(dir / "rooms/hall.tt", header.size() + std::uint64_t{65532} * 21847);
    }
    const std::string scene = std::string(failure.what) == "no scene file" ? "missing.def" : "hall.def";
    // A pointer is given so that the empty output below proves something: the status line must not
    // be printed when the scene or its background fails to open.
    const test::RunResult run = folder.Render({"--rails", "--pointer", "1,1"}, scene);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    // Standard error is compared whole, so an extra line would fail the test too. The case that is
    // too large expects two lines, the viewer's text and then the reason.
    EXPECT_EQ(run.err, failure.message + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

// A scene with nothing but its version line parses, and its empty artbase leaves just .tt as the
// name to open. The messages show rooms/hall.tt with a slash although the scene writes a
// backslash.
INSTANTIATE_TEST_SUITE_P(
    Failures, RenderFailureTest,
    testing::Values(FailureCase{"no scene file", nullptr, "keep", "Could not open missing.def."},
                    FailureCase{"not a scene", "scenefile v4", "keep", "Error parsing hall.def."},
                    FailureCase{"no background", nullptr, "none", "Could not open rooms/hall.tt."},
                    FailureCase{"empty artbase", "scenefile v5_00", "keep", "Could not open .tt."},
                    FailureCase{"not a TT file", nullptr, "short", "rooms/hall.tt is not a valid TT file."},
                    FailureCase{"tile missing", nullptr, "cut", "Error loading rooms/hall.tt."},
                    FailureCase{"too large", nullptr, "huge",
                                "Error loading rooms/hall.tt.\n"
                                "tharn: rooms/hall.tt: picture too large (65532 x 21847; the largest accepted is "
                                "16384 per side and 8192 x 8192 pixels)"}));

// The scene asks for rooms\hall while the disk has ROOMS/Hall.TT, so folder and file name both
// differ in case. Once the file is gone, the message must give the name formed from the scene and
// not the spelling of the folder found on disk.
TEST(RenderSceneTest, BackgroundIsFoundWithoutRegardToCaseAndNamedAsFormed) {
    RenderFolder folder;
    const fs::path dir = folder.Dir().Path();
    fs::rename(dir / "rooms", dir / "ROOMS");
    fs::rename(dir / "ROOMS/hall.tt", dir / "ROOMS/Hall.TT");
    EXPECT_EQ(folder.Render({}).exit_status, 0);
    fs::remove(dir / "ROOMS/Hall.TT");
    const test::RunResult missing = folder.Render({});
    EXPECT_EQ(missing.err, "Could not open rooms/hall.tt.\n");
}

// These faults carry the tharn: prefix and end with 1, where a scene or background that cannot be
// opened ends with 2. A lone dash gets past the scene's syntax and fails when it is converted to a
// number.
TEST(RenderSceneTest, CheckedFailuresEndWithStatus1) {
    RenderFolder folder;
    test::WriteFileText(folder.Dir() / "bad.def", "scenefile v5_00 frontscale: -");
    const test::RunResult conversion = folder.Render({}, "bad.def");
    EXPECT_EQ(conversion.exit_status, 1);
    EXPECT_EQ(conversion.err, "tharn: bad.def: '-' is not a valid integer value\n");

    // The scene is good, but the output's folder does not exist and is not created for the user.
    const test::RunResult unwritable =
        test::RunProgram("tharn", {"scene", "render", "hall.def", "missing/out.bmp"}, folder.Dir().Path());
    EXPECT_EQ(unwritable.exit_status, 1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The reason after it is left open.
    EXPECT_EQ(unwritable.err.rfind("tharn: missing/out.bmp: ", 0), 0u) << unwritable.err;
}

class RenderUsageTest : public testing::TestWithParam<std::vector<std::string>> {};

// Wrong command lines have status 64, apart from the 1 and 2 of failed renders. The scene and
// background are present and good, so nothing but the arguments can be at fault.
TEST_P(RenderUsageTest, WrongArgumentsAreUsageErrors) {
    RenderFolder folder;
    std::vector<std::string> arguments = {"scene", "render"};
    arguments.insert(arguments.end(), GetParam().begin(), GetParam().end());
    const test::RunResult run = test::RunProgram("tharn", arguments, folder.Dir().Path());
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tharn: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nSee 'tharn help scene render'.\n"), std::string::npos) << run.err;
    // No picture at all: neither out.bmp nor one named after a flag.
    EXPECT_EQ(test::ListTree(folder.Dir().Path()), (std::vector<std::string>{"hall.def", "rooms/", "rooms/hall.tt"}));
}

// Several rows sit just outside a limit: 2147483648 is one more than a 32-bit int holds, and 0 and
// 9 enclose the scale's range of 1 to 8. Others hold forms a lenient number parser might let
// through, such as +1, 2x or a third coordinate. A lone dash is refused as a scene name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RenderUsageTest,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"hall.def"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--shadows"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--rails", "--rails"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "1;2"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "1,"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "+1,2"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "1,2,3"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "2147483648,0"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "1,2", "--pointer", "1,2"},
                    // A flag is never a file name: once it wrote a BMP named "--rails".
                    std::vector<std::string>{"hall.def", "--rails"},
                    std::vector<std::string>{"--rails", "hall.def"},
                    std::vector<std::string>{"hall.def", "-o.bmp"},
                    std::vector<std::string>{"-", "out.bmp"},
                    std::vector<std::string>{"hall.def", "out.bmp", "extra.bmp"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--rails=false"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--scale"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--scale", "0"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--scale", "9"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--scale", "2x"},
                    std::vector<std::string>{"hall.def", "out.bmp", "--scale", "2", "--scale", "2"}));

// Messages that name the fault, for the command lines a new user tries.
TEST(RenderUsageMessageTest, NamesWhatIsWrong) {
    RenderFolder folder;
    // In the first row --rails counts as an option, so one name is left where two are needed. The
    // unknown option is tried both last and first, as its message must not depend on where it
    // stands.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"hall.def", "--rails"}, "tharn: 'scene render' needs FILE and OUT.bmp|OUT.png"},
        {{"hall.def", "out.bmp", "--shadows"}, "tharn: unknown option '--shadows'"},
        {{"--shadows", "hall.def", "out.bmp"}, "tharn: unknown option '--shadows'"},
        {{"hall.def", "out.bmp", "--rails", "--rails"}, "tharn: --rails given twice"},
        {{"hall.def", "out.bmp", "--pointer"}, "tharn: --pointer needs X,Y"},
        {{"hall.def", "out.bmp", "--rails=yes"}, "tharn: --rails takes no value"},
        {{"hall.def", "out.bmp", "--scale", "9"}, "tharn: --scale takes N, a whole number from 1 to 8, not '9'"},
    };
    for (const auto& [words, first_line] : cases) {
        std::vector<std::string> arguments = {"scene", "render"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const test::RunResult run = folder.RunTharn(arguments);
        // Just the first line is compared, because a hint about the help follows it. Without a
        // line break find gives npos and the whole text is taken.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), first_line) << words.back();
    }
}

// As git and tar users expect: options stand anywhere among the arguments.
TEST(RenderCommandLineTest, OptionsStandAnywhere) {
    RenderFolder folder;
    ASSERT_EQ(folder.Render({"--rails", "--hotspots"}).exit_status, 0);
    // The reference picture comes from a line with both flags at the end. It is kept in memory and
    // the file removed, so the second run has to write its own before the bytes are compared.
    const test::Bytes after = test::ReadFileBytes(folder.Dir() / "out.bmp");
    fs::remove(folder.Dir() / "out.bmp");
    const test::RunResult before =
        folder.RunTharn({"scene", "render", "--rails", "hall.def", "--hotspots", "out.bmp"});
    ASSERT_EQ(before.exit_status, 0) << before.err;
    EXPECT_EQ(test::ReadFileBytes(folder.Dir() / "out.bmp"), after);
}

TEST(RenderCommandLineTest, ANameStartingWithADashFollowsTheSeparator) {
    RenderFolder folder;
    // After the double dash, words are names even with a leading dash. Without it such a word is a
    // usage error, as the row with -o.bmp above shows.
    const test::RunResult run = folder.RunTharn({"scene", "render", "--rails", "hall.def", "--", "-out.bmp"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder.Dir() / "-out.bmp"));
}

// The decoder gives four bytes per pixel, red first, so pixel (2, 1) of a picture 40 wide starts
// at 4 * (1 * 40 + 2) = 168. Alpha is dropped and the colour packed as At packs it, which lets the
// two be compared.
TColorRGB PixelOf(const DecodedPNG& png, int x, int y) {
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * png.header.width + static_cast<std::size_t>(x));
    return (TColorRGB{png.rgba[at]} << 16) | (TColorRGB{png.rgba[at + 1]} << 8) | png.rgba[at + 2];
}

class RenderPNGTest : public testing::TestWithParam<const char*> {};

// The same picture as the BMP, as an 8-bit truecolour PNG without alpha,
// read by the project's decoder and by Qt's.
TEST_P(RenderPNGTest, APNGNameGivesTheBMPsPicture) {
    RenderFolder folder;
    // Both runs get the same flags, pointer included, so the status line and the overlays can be
    // compared as well as the background.
    const std::vector<std::string> flags = {"--rails", "--hotspots", "--facings", "--feet", "--pointer", "13,11",
                                            "--active-hotspots"};
    const test::RunResult bmp_run = folder.Render(flags);
    // This run writes under another name, so the BMP from the run before is still there for Output
    // to read.
    const test::RunResult png_run = folder.RenderTo(GetParam(), flags);
    ASSERT_EQ(png_run.exit_status, 0) << png_run.err;
    EXPECT_EQ(png_run.out, bmp_run.out);
    EXPECT_EQ(png_run.err, "");
    const test::DecodedBmp bmp = folder.Output();
    const DecodedPNG png = DecodePNG(test::ReadFileBytes(folder.Dir() / GetParam()));
    ASSERT_TRUE(png.Decoded()) << png.reason;
    EXPECT_EQ(png.header.color_type, PNGColorType::kTrueColor);
    EXPECT_EQ(png.header.bit_depth, 8);
    ASSERT_EQ(png.header.width, 40u);
    ASSERT_EQ(png.header.height, 30u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelOf(png, x, y), At(bmp, x, y)) << x << "," << y;
    // Qt is told the format, so the file has to be read as a PNG. Its pixels carry alpha in the
    // high byte, which the mask below removes.
    QImage qt(QString::fromStdString((folder.Dir() / GetParam()).string()), "PNG");
    ASSERT_FALSE(qt.isNull());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(qt.pixel(x, y) & 0xFFFFFFu, At(bmp, x, y)) << x << "," << y;
}

// The ending decides the format without regard to case, and what counts is the part after the last
// dot, as a.b.png shows.
INSTANTIATE_TEST_SUITE_P(Names, RenderPNGTest, testing::Values("out.png", "OUT.PNG", "hall.Png", "a.b.png"));

// The names come close to a PNG's: the ending followed by another one, no dot before it, a letter
// too many or too few. The first two bytes of the file tell the format, whatever its name says.
TEST(RenderPNGNameTest, EveryOtherNameGivesABMP) {
    RenderFolder folder;
    for (const char* name : {"out.png.bmp", "png", "out.pngx", "out_png", "out.pn"}) {
        ASSERT_EQ(folder.RenderTo(name, {}).exit_status, 0) << name;
        const test::Bytes bytes = test::ReadFileBytes(folder.Dir() / name);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 'B') << name;
        EXPECT_EQ(bytes[1], 'M') << name;
    }
}

class RenderScaleTest : public testing::TestWithParam<int> {};

// Overlays are switched on so that the test also shows they are enlarged with the picture: a rail
// one pixel wide becomes scale pixels wide, instead of being drawn thin on a larger background.
TEST_P(RenderScaleTest, EnlargesWithNearestNeighbourPixelsInBothFormats) {
    const int scale = GetParam();
    RenderFolder folder;
    const std::vector<std::string> flags = {"--rails", "--hotspots", "--feet"};
    ASSERT_EQ(folder.Render(flags).exit_status, 0);
    // Decoded now because the scaled run below writes over the same out.bmp.
    const test::DecodedBmp original = folder.Output();
    std::vector<std::string> scaled_flags = flags;
    scaled_flags.insert(scaled_flags.end(), {"--scale", std::to_string(scale)});
    ASSERT_EQ(folder.Render(scaled_flags).exit_status, 0);
    ASSERT_EQ(folder.RenderTo("out.png", scaled_flags).exit_status, 0);
    const test::DecodedBmp bmp = folder.Output();
    const DecodedPNG png = DecodePNG(test::ReadFileBytes(folder.Dir() / "out.png"));
    ASSERT_TRUE(bmp.ok);
    ASSERT_TRUE(png.Decoded());
    ASSERT_EQ(bmp.width, 40 * scale);
    ASSERT_EQ(bmp.height, 30 * scale);
    ASSERT_EQ(png.header.width, 40u * static_cast<unsigned>(scale));
    ASSERT_EQ(png.header.height, 30u * static_cast<unsigned>(scale));
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            // Integer division maps a block of scale by scale pixels to one source pixel. At scale
            // 3, x from 117 to 119 gives 39, the last column of the original.
            ASSERT_EQ(At(bmp, x, y), At(original, x / scale, y / scale)) << x << "," << y;
            ASSERT_EQ(PixelOf(png, x, y), At(original, x / scale, y / scale)) << x << "," << y;
        }
}

// 2 is the smallest factor that enlarges and 8 the largest accepted, which makes the picture 320 x
// 240.
INSTANTIATE_TEST_SUITE_P(Factors, RenderScaleTest, testing::Values(2, 3, 8));

TEST(RenderScaleTest, ScaleOneWritesTheSameBytesAsNoScale) {
    RenderFolder folder;
    ASSERT_EQ(folder.Render({"--rails"}).exit_status, 0);
    // The bytes are read before the second run replaces the file. Comparing bytes covers the
    // headers too, which a comparison of pixels would miss.
    const test::Bytes plain = test::ReadFileBytes(folder.Dir() / "out.bmp");
    ASSERT_EQ(folder.Render({"--rails", "--scale", "1"}).exit_status, 0);
    EXPECT_EQ(test::ReadFileBytes(folder.Dir() / "out.bmp"), plain);
}

// A background of 8193 x 1 pixels is 65544 wide at factor 8, over the
// limit of 65532: a failure of that picture, and no file.
TEST(RenderScaleTest, APictureThatWouldGrowOverTheLimitsIsAFailure) {
    RenderFolder folder;
    // The background itself loads, as 8193 is under the 16384 allowed per side. The failure
    // therefore belongs to the output and has status 1 and the name out.bmp.
    test::WriteFileBytes(folder.Dir() / "rooms/hall.tt", test::EncodeTT(test::PatternPicture(8193, 1, 64, 1)));
    const test::RunResult run = folder.Render({"--scale", "8"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "tharn: out.bmp: a picture of 8193 x 1 scaled by 8 is over the limit of 65532 x 65535 and 268435456 "
              "pixels\n");
    EXPECT_FALSE(fs::exists(folder.Dir() / "out.bmp"));
    // At factor 7 the width is 57351, under the limit, so the same background renders. This shows
    // that the result's size is refused and not the picture.
    EXPECT_EQ(folder.Render({"--scale", "7"}).exit_status, 0);
}

// PNG has no picture without pixels: an empty background is a failure for
// a PNG, while the BMP of it is written as before.
TEST(RenderPNGNameTest, AnEmptyBackgroundCannotBeAPNG) {
    RenderFolder folder;
    // A background of 0 x 0 opens without an error, so the fault is found when the PNG is to be
    // written, and the message names the output and not the background.
    test::WriteFileBytes(folder.Dir() / "rooms/hall.tt", test::EncodeTT(test::PatternPicture(0, 0, 16, 16)));
    const test::RunResult png = folder.RenderTo("out.png", {});
    EXPECT_EQ(png.exit_status, 1);
    EXPECT_EQ(png.err, "tharn: out.png: a PNG cannot hold a picture of 0 x 0 pixels\n");
    EXPECT_FALSE(fs::exists(folder.Dir() / "out.png"));
    EXPECT_EQ(folder.Render({}).exit_status, 0);
}

}  // namespace
}  // namespace tharn
