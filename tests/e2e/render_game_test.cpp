// SPDX-License-Identifier: MIT
// tharn scene render --game: a scene and its background straight from the
// archives that a hash file names.
#include <gtest/gtest.h>

#include "catalogue/GameFixture.h"
#include "render/TTFixture.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Double backslashes in the C++ text put a single one in the file, so the artbase reads
// rooms\hall. The hotspot spans x 2 to 9 and y 2 to 7, which puts the pointer position 3,3 used
// below inside it.
const char* const kScene =
    "scenefile v5_00\n"
    "artbase: \"rooms\\hall\"\n"
    "hotspots {\n"
    "  { 2, 2, 9, 7, name: \"door\", verb: \"use\" }\n"
    "}\n";

// The game's picture is made afresh on each call from the same arguments, so a test can ask it for
// expected colours without reading the archive.
test::TTPicture Background() { return test::PatternPicture(24, 16, 8, 8); }

// Builds a small game in its own temporary folder: a hash file, and two archives that the entries
// refer to by number. The scene goes into archive 1 and the picture into archive 0, so a
// successful render has to read both. The picture is stored as ART/HALL.TT although the scene asks
// for rooms\hall, so it can be found only by its base name, without regard to case.
class GameFolder {
public:
    // Without the background, archive 0 is still listed but gets no entry, so a scene can be found
    // whose picture is not.
    explicit GameFolder(bool with_background = true) {
        std::vector<test::GameEntry> entries = {{"scenes/hall.def", 1, test::ToBytes(kScene)}};
        if (with_background) entries.push_back({"ART/HALL.TT", 0, test::EncodeTT(Background())});
        test::WriteGame(dir_ / "tharn.has", {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", "ROOMS.HAG"}}, entries);
    }
    // The program runs with the game's folder as its working directory, which is why the tests
    // pass bare names such as tharn.has and out.bmp.
    test::RunResult Render(const std::vector<std::string>& arguments) const {
        std::vector<std::string> line = {"scene", "render"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return test::RunProgram("tharn", line, dir_.Path());
    }
    const test::TempDir& Dir() const { return dir_; }

private:
    test::TempDir dir_;
};

TEST(RenderGameTest, RendersASceneFromTheArchivesAsFromAFolder) {
    GameFolder game;
    const test::RunResult run =
        game.Render({"--game", "tharn.has", "HALL.DEF", "out.bmp", "--hotspots", "--pointer", "3,3"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "X: 3, Y: 3 door [use]\n");
    EXPECT_EQ(run.err, "");
    const test::DecodedBmp bmp = test::DecodeBmpWithQt(game.Dir() / "out.bmp");
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, 24);
    EXPECT_EQ(bmp.height, 16);
    // Index 15 * 24 + 20 = 380 is a pixel in the last row, right of the hotspot's edge at x = 9,
    // so no overlay covers it. A picture stored upside down would show up here.
    EXPECT_EQ(bmp.rgb[static_cast<std::size_t>(15 * 24 + 20)] & 0xFFFFFFu, Background().ColorAt(20, 15));
    // The whole listing is compared, so a scene or picture unpacked beside the archives would fail
    // the test.
    EXPECT_EQ(test::ListTree(game.Dir().Path()),
              (std::vector<std::string>{"ROOMS.HAG", "global.hag", "out.bmp", "tharn.has"}));
}

// A NAME that is a file on disk is that file, with its background from the
// game; any other NAME is an entry's stored name as a whole, never another
// entry of the same base name.
TEST(RenderGameTest, TheSceneIsTheFileOnDiskOrTheEntryNamedWhole) {
    struct Case {
        std::string name;
        int exit_status;
        std::string out;
        std::string err;
    };
    // The rows cover a file on disk, the stored name with other case and separator, two folders
    // that do not match although hall.def exists, and a folder on disk, which does not count as a
    // file.
    const Case cases[] = {
        {"work/ROOMS/hall.def", 0, "X: 3, Y: 3 edited door [use]\n", ""},
        {"SCENES\\HALL.DEF", 0, "X: 3, Y: 3 door [use]\n", ""},
        {"scenes/hall.def", 0, "X: 3, Y: 3 door [use]\n", ""},
        {"other/hall.def", 2, "", "Could not open other/hall.def.\n"},
        {"/abs/scenes/hall.def", 2, "", "Could not open /abs/scenes/hall.def.\n"},
        {"work/ROOMS", 2, "", "Could not open work/ROOMS.\n"},
    };
    for (const Case& row : cases) {
        // A new game for each row keeps an out.bmp from an earlier row from answering the check at
        // the end.
        GameFolder game;
        std::string edited = kScene;
        // The six characters replaced are door with its two quotes. The changed name shows in the
        // status line whether the scene came from disk or from the archive.
        edited.replace(edited.find("\"door\""), 6, "\"edited door\"");
        std::filesystem::create_directories(game.Dir() / "work" / "ROOMS");
        test::WriteFileText(game.Dir() / "work" / "ROOMS" / "hall.def", edited);
        const test::RunResult run =
            game.Render({"--game", "tharn.has", row.name, "out.bmp", "--hotspots", "--pointer", "3,3"});
        EXPECT_EQ(run.exit_status, row.exit_status) << row.name << ": " << run.err;
        EXPECT_EQ(run.out, row.out) << row.name;
        EXPECT_EQ(run.err, row.err) << row.name;
        EXPECT_EQ(std::filesystem::exists(game.Dir() / "out.bmp"), row.exit_status == 0) << row.name;
    }
}

// A name without a folder finds an entry in a folder only when one entry
// alone has it.
TEST(RenderGameTest, ABaseNameThatSeveralEntriesHaveFindsNone) {
    test::TempDir dir;
    // Both entries hold the same text, so nothing but the doubled base name can make the lookup
    // fail.
    test::WriteGame(dir / "tharn.has", {{1, "ROOMS.001", "ROOMS.HAG"}},
                    {{"a/hall.def", 1, test::ToBytes(kScene)}, {"b/hall.def", 1, test::ToBytes(kScene)}});
    const test::RunResult run = test::RunProgram("tharn", {"scene", "render", "--game", "tharn.has", "hall.def", "o.bmp"},
                                                 dir.Path());
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "Could not open hall.def.\n");
}

TEST(RenderGameTest, FailuresGiveTheViewersTextsAndWriteNothing) {
    struct Case {
        bool with_background;
        std::vector<std::string> arguments;
        std::string err;
    };
    // A missing background is named as the scene wrote it, backslash included, with .tt added. A
    // missing hash file gets the tharn: prefix instead, yet ends with the same status 2.
    const Case cases[] = {
        {true, {"--game", "tharn.has", "none.def", "out.bmp"}, "Could not open none.def.\n"},
        {false, {"--game", "tharn.has", "hall.def", "out.bmp"}, "Could not open rooms\\hall.tt.\n"},
        {true, {"--game", "gone.has", "hall.def", "out.bmp"}, "tharn: gone.has: no such file or directory\n"},
    };
    for (const Case& row : cases) {
        GameFolder game(row.with_background);
        const test::RunResult run = game.Render(row.arguments);
        EXPECT_EQ(run.exit_status, 2) << row.err;
        EXPECT_EQ(run.err, row.err);
        EXPECT_FALSE(std::filesystem::exists(game.Dir() / "out.bmp"));
    }
}

}  // namespace
}  // namespace tharn
