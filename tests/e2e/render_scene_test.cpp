// SPDX-License-Identifier: MIT
// tharn scene render: the viewer's Open DEF, drawing and Export BMP without a
// window.
#include <gtest/gtest.h>

#include <filesystem>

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

test::TTPicture Background() { return test::PatternPicture(40, 30, 16, 16); }

class RenderFolder {
public:
    RenderFolder() {
        fs::create_directories(dir_ / "rooms");
        test::WriteFileBytes(dir_ / "rooms/hall.tt", test::EncodeTT(Background()));
        test::WriteFileText(dir_ / "hall.def", kScene);
    }
    test::RunResult Render(std::vector<std::string> flags, const std::string& scene = "hall.def") const {
        std::vector<std::string> arguments = {"scene", "render", scene, "out.bmp"};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    test::DecodedBmp Output() const { return test::DecodeBmpWithQt(dir_ / "out.bmp"); }
    const test::TempDir& Dir() const { return dir_; }

private:
    test::TempDir dir_;
};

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
    ASSERT_EQ(bytes.size(), 54u + 120u * 30u);  // rows of 40 x 3 bytes, no padding needed
    EXPECT_EQ(bytes[28], 24);                    // bits per pixel
    EXPECT_EQ(bytes[22], 30);                    // height positive: bottom-up
    const test::DecodedBmp bmp = folder.Output();
    ASSERT_TRUE(bmp.ok);
    ASSERT_EQ(bmp.width, 40);
    ASSERT_EQ(bmp.height, 30);
    const test::TTPicture background = Background();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(bmp, x, y), background.ColorAt(x, y)) << x << "," << y;
}

TEST(RenderSceneTest, FlagsSwitchTheOverlaysOn) {
    RenderFolder folder;
    ASSERT_EQ(folder.Render({"--rails", "--hotspots", "--facings", "--feet"}).exit_status, 0);
    const test::DecodedBmp bmp = folder.Output();
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(At(bmp, 4, 28), 0xFFFFFFu);   // rail
    EXPECT_EQ(At(bmp, 20, 21), 0xFFFFFFu);  // rail, last segment up to (20, 20) excluded
    EXPECT_EQ(At(bmp, 20, 20), Background().ColorAt(20, 20));
    EXPECT_EQ(At(bmp, 5, 4), 0xFF0000u);    // rectangle corners
    EXPECT_EQ(At(bmp, 15, 12), 0xFF0000u);
    EXPECT_EQ(At(bmp, 11, 8), 0x0000FFu);   // facing square around (10, 8)
    EXPECT_EQ(At(bmp, 19, 8), 0x0000FFu);   // facing line to the right, up to x = 20 excluded
    EXPECT_EQ(At(bmp, 10, 20), 0xFF00FFu);  // feet cross
    EXPECT_EQ(At(bmp, 0, 0), 0xFF00FFu);    // the second hotspot has no feet: its arm at the corner
}

TEST(RenderSceneTest, PointerPassPrintsTheStatusInUtf8AndHighlights) {
    RenderFolder folder;
    const test::RunResult run =
        folder.Render({"--hotspots", "--pointer", "13,11", "--active-hotspots", "--active-facings", "--active-feet"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "X: 13, Y: 11 door (with) [use] caf\xC3\xA9 (\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F) [\xE2\x82\xAC]\n");
    const test::DecodedBmp bmp = folder.Output();
    EXPECT_EQ(At(bmp, 5, 4), 0xFFFF00u);
    EXPECT_EQ(At(bmp, 30, 25), 0xFFFF00u);
    EXPECT_EQ(At(bmp, 10, 20), 0x00FFFFu);
    EXPECT_EQ(At(bmp, 9, 8), 0x00FF00u);

    const test::RunResult outside = folder.Render({"--pointer", "-5,-2147483648"});
    ASSERT_EQ(outside.exit_status, 0) << outside.err;
    EXPECT_EQ(outside.out, "X: -5, Y: -2147483648\n");
}

struct FailureCase {
    const char* what;
    const char* scene_text;     // null: keep the folder's scene
    const char* background;     // "keep", "none", "short" or "cut"
    std::string message;        // the whole of standard error
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.what; }

class RenderFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(RenderFailureTest, OpenFailuresWriteTheViewersBoxAndExit2WithoutAFile) {
    const FailureCase& failure = GetParam();
    RenderFolder folder;
    const fs::path dir = folder.Dir().Path();
    if (failure.scene_text != nullptr) test::WriteFileText(dir / "hall.def", failure.scene_text);
    const std::string background = failure.background;
    if (background == "none") fs::remove(dir / "rooms/hall.tt");
    if (background == "short") test::WriteFileBytes(dir / "rooms/hall.tt", test::Bytes(1055, 0x20));
    if (background == "cut") test::WriteFileBytes(dir / "rooms/hall.tt", test::EncodeTT(Background(), 1));
    const std::string scene = std::string(failure.what) == "no scene file" ? "missing.def" : "hall.def";
    const test::RunResult run = folder.Render({"--rails", "--pointer", "1,1"}, scene);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, failure.message + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RenderFailureTest,
    testing::Values(FailureCase{"no scene file", nullptr, "keep", "Could not open missing.def."},
                    FailureCase{"not a scene", "scenefile v4", "keep", "Error parsing hall.def."},
                    FailureCase{"no background", nullptr, "none", "Could not open rooms/hall.tt."},
                    FailureCase{"empty artbase", "scenefile v5_00", "keep", "Could not open .tt."},
                    FailureCase{"not a TT file", nullptr, "short", "rooms/hall.tt is not a valid TT file."},
                    FailureCase{"tile missing", nullptr, "cut", "Error loading rooms/hall.tt."}));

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

TEST(RenderSceneTest, CheckedFailuresEndWithStatus1) {
    RenderFolder folder;
    test::WriteFileText(folder.Dir() / "bad.def", "scenefile v5_00 frontscale: -");
    const test::RunResult conversion = folder.Render({}, "bad.def");
    EXPECT_EQ(conversion.exit_status, 1);
    EXPECT_EQ(conversion.err, "tharn: bad.def: '-' is not a valid integer value\n");

    const test::RunResult unwritable =
        test::RunProgram("tharn", {"scene", "render", "hall.def", "missing/out.bmp"}, folder.Dir().Path());
    EXPECT_EQ(unwritable.exit_status, 1);
    EXPECT_EQ(unwritable.err.rfind("tharn: missing/out.bmp: ", 0), 0u) << unwritable.err;
}

class RenderUsageTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RenderUsageTest, WrongArgumentsAreUsageErrors) {
    RenderFolder folder;
    std::vector<std::string> arguments = {"scene", "render"};
    arguments.insert(arguments.end(), GetParam().begin(), GetParam().end());
    const test::RunResult run = test::RunProgram("tharn", arguments, folder.Dir().Path());
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tharn: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("tharn scene render FILE OUT.bmp"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.Dir() / "out.bmp"));
}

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
                    std::vector<std::string>{"hall.def", "out.bmp", "--pointer", "1,2", "--pointer", "1,2"}));

}  // namespace
}  // namespace tharn
