// SPDX-License-Identifier: MIT
// tharn game export: the whole sample game and a generated one of 50 scenes
// with faults, run as a user runs it, its tree, pictures, pages and
// game.json checked against the core.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "atlas/GeneratedGame.h"
#include "png/PNGDecoder.h"
#include "render/SceneBackground.h"
#include "scene/SceneOpening.h"
#include "render/ScenePicture.h"
#include "render/ShrinkRaster.h"
#include "scene/DEFParser.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// Only the reason itself. The tests put "tharn: out: " in front and a newline behind, so the
// comparison with stderr is of the whole output, not of a part.
constexpr const char* kNotAnAtlas =
    "the folder holds files but no atlas (give an empty folder, or one that tharn game export wrote)";

// An empty name yields the samples folder with a trailing separator, which the tests pass as the
// archive folder. The root is a compile-time constant, so the path holds although the program runs
// in a temporary folder.
fs::path Sample(const char* name) { return fs::path(THARN_SOURCE_DIR) / "samples" / name; }

std::string TextOf(const fs::path& path) {
    const test::Bytes bytes = test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    // The search resumes one character after the start of a match, so overlapping matches would
    // count too: "aa" is found twice in "aaa". The words counted below cannot overlap themselves,
    // so their counts are exact.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// The picture's pixels as 0xRRGGBB, decoded from the PNG file.
std::vector<std::uint32_t> PixelsOfPNG(const fs::path& path, std::int32_t& width, std::int32_t& height) {
    const test::Bytes bytes = test::ReadFileBytes(path);
    const DecodedPNG decoded = DecodePNG(bytes);
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a failed
    // decoding the function goes on and returns what pixels there are, and the caller's comparison
    // reports the rest.
    EXPECT_TRUE(decoded.Decoded()) << path << ": " << decoded.reason;
    width = static_cast<std::int32_t>(decoded.header.width);
    height = static_cast<std::int32_t>(decoded.header.height);
    std::vector<std::uint32_t> pixels;
    // Adding 3 on the left keeps a last incomplete group of four out and cannot wrap on an empty
    // vector, as size() - 3 would. Bytes 12 34 56 FF (hex) become 0x123456: alpha is dropped, so
    // the comparisons do not see it.
    for (std::size_t i = 0; i + 3 < decoded.rgba.size(); i += 4)
        pixels.push_back((std::uint32_t{decoded.rgba[i]} << 16) | (std::uint32_t{decoded.rgba[i + 1]} << 8) |
                         decoded.rgba[i + 2]);
    return pixels;
}

// Goes row by row from the top and left to right, the order of the decoded PNG, so the two vectors
// compare element by element. The vectors alone do not tell 320 by 200 from 200 by 320, which is
// why width and height are checked apart.
std::vector<std::uint32_t> PixelsOf(const Raster& raster) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < raster.Height(); ++y)
        for (std::int32_t x = 0; x < raster.Width(); ++x) pixels.push_back(raster.Pixel(x, y));
    return pixels;
}

// Each test gets a fixture of its own and with it an empty temporary folder. Export runs the
// program in that folder, so the relative "out" on the command line and Out() here name the same
// place.
class GameExportRun : public ::testing::Test {
protected:
    test::RunResult Export(const std::vector<std::string>& arguments) {
        std::vector<std::string> line = {"game", "export"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return test::RunProgram("tharn", line, dir_.Path());
    }
    fs::path Out(const std::string& path = {}) const { return dir_ / "out" / path; }
    test::TempDir dir_;
};

TEST_F(GameExportRun, TheSampleGameBecomesFilesPicturesAndAnAtlas) {
    const test::RunResult run =
        Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "6 entries exported, 2 scenes drawn; atlas: " + test::NativePath("out/index.html") + "\n");
    EXPECT_EQ(run.err, "");
    // The whole tree in sorted order, folders marked by a final "/", so an extra file fails as
    // surely as a lacking one. The archive's name without its extension becomes a folder below
    // files/ and png/: ROOMS.HAG:hall.tt gives files/ROOMS/hall.tt and png/ROOMS/hall.png.
    EXPECT_EQ(test::ListTree(Out()),
              (std::vector<std::string>{
                  "atlas.css", "atlas.js", "files/", "files/GLOBAL/", "files/GLOBAL/art/", "files/GLOBAL/art/tower.tt",
                  "files/GLOBAL/gfx/", "files/GLOBAL/gfx/walker.ss", "files/ROOMS/", "files/ROOMS/hall.def",
                  "files/ROOMS/hall.tt", "files/ROOMS/hallwalk.cod", "files/ROOMS/tower.def", "game.json", "index.html",
                  "layers.html", "png/", "png/GLOBAL/", "png/GLOBAL/art/", "png/GLOBAL/art/tower.json",
                  "png/GLOBAL/art/tower.png", "png/GLOBAL/gfx/", "png/GLOBAL/gfx/walker.json",
                  "png/GLOBAL/gfx/walker_0.png", "png/GLOBAL/gfx/walker_1.png", "png/GLOBAL/gfx/walker_2.png",
                  "png/GLOBAL/gfx/walker_3.png", "png/GLOBAL/gfx/walker_4.png", "png/GLOBAL/gfx/walker_5.png",
                  "png/GLOBAL/gfx/walker_6.png", "png/GLOBAL/gfx/walker_7.png", "png/ROOMS/", "png/ROOMS/hall.json",
                  "png/ROOMS/hall.png", "png/ROOMS/hallwalk.json", "png/ROOMS/hallwalk.png", "scenes/",
                  "scenes/scene-0-overlays.png", "scenes/scene-0-thumbnail.png", "scenes/scene-0.html",
                  "scenes/scene-0.png", "scenes/scene-6-overlays.png", "scenes/scene-6-thumbnail.png",
                  "scenes/scene-6.html", "scenes/scene-6.png", "sprites.html"}));
    EXPECT_EQ(test::ReadFileBytes(Out("files/ROOMS/hall.def")), test::ReadFileBytes(Sample("hall.def")));
    EXPECT_EQ(test::ReadFileBytes(Out("files/ROOMS/hall.tt")), test::ReadFileBytes(Sample("hall.tt")));

    // png/ holds what tharn export makes of the same file.
    test::WriteFileBytes(dir_ / "hall.tt", test::ReadFileBytes(Sample("hall.tt")));
    // Written to "single", beside the atlas and not inside it, because the tree of out/ is listed
    // once more below and must hold only what the game export wrote.
    const test::RunResult exported = test::RunProgram("tharn", {"export", "hall.tt", "-o", "single", "-q"}, dir_.Path());
    ASSERT_EQ(exported.exit_status, 0) << exported.err;
    EXPECT_EQ(test::ReadFileBytes(Out("png/ROOMS/hall.png")), test::ReadFileBytes(dir_ / "single" / "hall.png"));

    // The scene's pictures are the core's drawing of the hall.
    TDEF hall;
    ASSERT_TRUE(ReadScene(Sample("hall.def").string(), hall));
    Raster background;
    ASSERT_TRUE(LoadBackground(BackgroundName{Sample("hall.tt").string(), "hall.tt"}, background));
    ScenePicture picture(hall, background);
    // The size and the switches have to be set before RedrawImage, as the picture compared below
    // is the one it draws. The overlay picture shows rails, hotspots, facings and feet together; a
    // switch left out here would make the pixels differ.
    picture.MatchBackgroundSize();
    picture.Switches().draw_rails = picture.Switches().draw_hotspots = true;
    picture.Switches().draw_facings = picture.Switches().draw_feet = true;
    picture.RedrawImage();
    std::int32_t width = 0, height = 0;
    EXPECT_EQ(PixelsOfPNG(Out("scenes/scene-0-overlays.png"), width, height), PixelsOf(picture.Picture()));
    // Each PixelsOfPNG call overwrites width and height, so these checks belong to the overlay
    // picture and must stand before the next call.
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(PixelsOfPNG(Out("scenes/scene-0.png"), width, height), PixelsOf(background));
    // The index's thumbnail is the core's shrinking of the background.
    EXPECT_EQ(PixelsOfPNG(Out("scenes/scene-0-thumbnail.png"), width, height),
              PixelsOf(ShrinkRaster(background, 160)));
    // The 320 by 200 background comes down to 160 wide and, with its proportions kept, 100 high.
    // The img tag in index.html is checked for the same two numbers further down.
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 100);

    // game.json tells the scene as the parser reads it.
    const nlohmann::json game = nlohmann::json::parse(TextOf(Out("game.json")));
    // The command line gave a full path; game.json keeps the file name alone.
    EXPECT_EQ(game["hash_file"], "tharn.has");
    // Asserted, because scenes 0 and 1 are both indexed below, and indexing a const json array
    // past its end is undefined.
    ASSERT_EQ(game["scenes"].size(), 2u);
    const nlohmann::json& scene = game["scenes"][0];
    EXPECT_EQ(scene["entry"], "ROOMS.HAG:hall.def");
    EXPECT_EQ(scene["scene"], hall.scene);
    EXPECT_EQ(scene["artbase"], hall.artbase);
    EXPECT_EQ(scene["frontscale"], hall.frontscale);
    EXPECT_EQ(scene["backy"], hall.backy);
    EXPECT_EQ(scene["depths"], nlohmann::json(hall.depths));
    EXPECT_EQ(scene["background"], "ROOMS.HAG:hall.tt");
    // The sizes are asserted before elements are read, here and for the hotspots, because the
    // parser's list and the JSON array are then indexed in step.
    ASSERT_EQ(scene["rails"].size(), hall.rails.size());
    EXPECT_EQ(scene["rails"][3]["x"], hall.rails[3].x);
    ASSERT_EQ(scene["hotspots"].size(), hall.hotspots.size());
    for (std::size_t i = 0; i < hall.hotspots.size(); ++i) {
        const THotspot& h = hall.hotspots[i];
        const nlohmann::json& j = scene["hotspots"][i];
        EXPECT_EQ(j["name"], h.name);
        // Nine numbers compared as one vector, so a failure prints both rows in full. The two
        // lists must keep the same field order.
        EXPECT_EQ(std::vector<std::int32_t>({j["x1"], j["y1"], j["x2"], j["y2"], j["feet_x"], j["feet_y"], j["syntax"],
                                             j["facing"], j["cursor"]}),
                  std::vector<std::int32_t>(
                      {h.x1, h.y1, h.x2, h.y2, h.feet_x, h.feet_y, h.syntax, h.facing, h.cursor}));
    }
    // The picture's prep holds the game's stand-ins for letters, written as
    // the letters the game shows for them.
    EXPECT_EQ(scene["hotspots"][2]["prep"], "Gr\xC3\x9C\xC3\x9F" "e aus \xC3\x96sterreich und \xC3\x84gypten");
    // Every file of the tree, each once.
    std::vector<std::string> written = game["written"];
    std::sort(written.begin(), written.end());
    std::vector<std::string> files;
    for (const std::string& path : test::ListTree(Out()))
        if (path.back() != '/') files.push_back(path);
    EXPECT_EQ(written, files);

    const std::string index = TextOf(Out("index.html"));
    EXPECT_NE(index.find("href=\"scenes/scene-0.html\""), std::string::npos);
    EXPECT_NE(index.find("<span class=\"name\">tower</span>"), std::string::npos);
    EXPECT_NE(index.find("8 hotspots"), std::string::npos);
    EXPECT_NE(index.find("<img src=\"scenes/scene-0-thumbnail.png\" width=\"160\" height=\"100\" loading=\"lazy\""),
              std::string::npos);
    EXPECT_EQ(index.find("scenes/scene-0.png"), std::string::npos);  // never the full picture
    EXPECT_EQ(game["scenes"][1]["thumbnail_png"], "scenes/scene-6-thumbnail.png");
    EXPECT_NE(TextOf(Out("layers.html")).find("Scene: <a href=\"scenes/scene-0.html\">hall</a>"), std::string::npos);
    EXPECT_EQ(index.find("failures.html"), std::string::npos);
    // The walker has eight frames, walker_0 to walker_7; each appears once in the animation and
    // once still, 8 + 8 = 16.
    EXPECT_EQ(Count(TextOf(Out("sprites.html")), "<img "), 16u);  // the animation's frames and the still ones
}

// A path of a page's link or image as the browser opens it from disk: each
// %HH is the byte HH, and a "#" or "?" would end the path.
fs::path FileOfLink(const fs::path& page, const std::string& value) {
    std::string path;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Tested on the raw character, before any decoding: a bare "#" ends the path, while "%23"
        // puts a "#" into the file name.
        if (value[i] == '#' || value[i] == '?') break;
        // Both hex digits must be there, or the "%" is kept as it stands. With the loop's own
        // step, i += 2 passes over all three characters, so "q%3Fx" becomes "q?x". Digits that are
        // not hex make stoi throw, which fails the test.
        if (value[i] == '%' && i + 2 < value.size()) {
            path += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += value[i];
        }
    }
    // Links are relative to the page's own folder. A value that is only a fragment leaves path
    // empty and yields that folder, which exists.
    return page.parent_path() / path;
}

// The fixture whose names hold "#", "?", "%", control characters and a
// sprite frame's name: every link and image of every page finds its file,
// the picture on a frame's name is refused, and the lines show the names
// escaped.
TEST_F(GameExportRun, TellingNamesReachTheirFilesAndTheTerminalOnlyEscaped) {
    THARN_POSIX_ONLY("Windows refuses '?' and control characters in file names");
    const fs::path hostile = fs::path(THARN_SOURCE_DIR) / "tests/data/hostile";
    const test::RunResult run =
        Export({(hostile / "telling-names.has").string(), hostile.string(), "-o", "out", "-q", "-j", "3"});
    EXPECT_EQ(run.exit_status, 1);
    // Frame 2 of walker.ss is exported as walker_2.png, the very name walker_2.tt would get. The
    // message names both entries, the refused one first.
    EXPECT_NE(run.err.find("tharn: TELLING.HAG:gfx/walker_2.tt: its export would overwrite that of "
                           "TELLING.HAG:gfx/walker.ss\n"),
              std::string::npos)
        << run.err;
    // The doubled backslash means the text holds the four characters \x9D, not the byte 9D. The
    // reason after the colon is left open.
    EXPECT_NE(run.err.find("tharn: TELLING.HAG:c1\\x9D2J.def: "), std::string::npos) << run.err;
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // fail as if it were a control character.
    for (const char c : run.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << run.err;
    std::size_t links = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Out())) {
        if (entry.path().extension() != ".html") continue;
        const std::string page = TextOf(entry.path());
        // The space in front keeps longer attribute names that end in src or href, such as
        // data-src, from matching.
        for (const std::string attribute : {" src=\"", " href=\""})
            for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
                const std::size_t start = at + attribute.size();
                const std::string value = page.substr(start, page.find('"', start) - start);
                EXPECT_TRUE(fs::exists(FileOfLink(entry.path(), value))) << entry.path() << ": " << value;
                ++links;
            }
    }
    // Without this the test would pass with no page or no link found, as the checks above sit
    // inside the loops.
    EXPECT_GT(links, 10u);
    EXPECT_TRUE(fs::exists(Out("png/TELLING/gfx/q?x=1_0.png")));
}

TEST_F(GameExportRun, AGeneratedGameWithFaultsIsWrittenAroundThem) {
    fs::create_directories(dir_ / "game" / "archives");
    test::WriteGeneratedGame(dir_ / "game" / "archives" / "tharn.has", {50, true});
    // The game is generated in archives/ and its hash file then moved one level up, so the run
    // shows that archives are looked for in the folder given and not beside the hash file.
    fs::rename(dir_ / "game" / "archives" / "tharn.has", dir_ / "game" / "tharn.has");
    const test::RunResult run = Export({"game/tharn.has", "game/archives", "-o", "out", "-j", "4"});
    EXPECT_EQ(run.exit_status, 1);
    // One scene fewer is drawn than game.json and the index list, 51 against 52: a scene that
    // cannot be drawn still keeps its card, its data and its page.
    EXPECT_EQ(run.out,
              "101 entries exported, 51 scenes drawn, 4 failed; atlas: " + test::NativePath("out/index.html") + "\n");
    const std::string err = run.err;
    // Four lines in all and four messages looked for, so each fault is told once and nothing else
    // is. The searches do not depend on the order of the lines, which matters with four jobs.
    EXPECT_EQ(Count(err, "\n"), 4u) << err;
    EXPECT_NE(err.find("tharn: ROOMS.HAG:../climb.def: refused (a \"..\" component)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("tharn: EXTRA.HAG:extra/gone.cod: cannot open archive EXTRA.HAG: "), std::string::npos) << err;
    EXPECT_NE(err.find("tharn: ROOMS.HAG:rooms/lost.def: Could not open nothere.tt.\n"), std::string::npos) << err;
    EXPECT_NE(err.find("tharn: GLOBAL.HAG:gfx/walker.ss: not a TT, COD or SS file\n"), std::string::npos) << err;

    const std::string index = TextOf(Out("index.html"));
    EXPECT_EQ(Count(index, "class=\"scene-card\""), 52u);
    EXPECT_NE(index.find("<a href=\"failures.html\">4 failures</a>"), std::string::npos);
    EXPECT_NE(index.find("ROOMS.HAG:rooms/lost.def: Could not open nothere.tt."), std::string::npos);
    EXPECT_EQ(index.find("<script>alert"), std::string::npos);
    const std::string failures = TextOf(Out("failures.html"));
    EXPECT_EQ(Count(failures, "<tr><td>"), 4u);
    // The two places looked at are where "../climb.def" would land if it were taken from out/ or
    // from a folder directly inside it.
    EXPECT_FALSE(fs::exists(dir_ / "climb.def"));
    EXPECT_FALSE(fs::exists(Out("climb.def")));

    // Every scene's data and page agree with the parser; one scene is checked whole.
    const nlohmann::json game = nlohmann::json::parse(TextOf(Out("game.json")));
    ASSERT_EQ(game["scenes"].size(), 52u);
    EXPECT_EQ(game["failures"].size(), 4u);
    TDEF room;
    // The exported copy is parsed, not the generator's data, so this also shows that the file came
    // out readable. ParseDEF returns 0 on success.
    ASSERT_EQ(ParseDEF(Out("files/ROOMS/rooms/room37.def").string(), room), 0);
    const auto& scene = *std::find_if(game["scenes"].begin(), game["scenes"].end(),
                                      [](const nlohmann::json& s) { return s["scene"] == "room37"; });
    EXPECT_EQ(scene["artbase"], "art\\Room37");
    // The scene says art\Room37 and the entry found is art/ROOM37.TT: the lookup has to bridge
    // both the separator and the case, and game.json gives the name as the entry has it.
    EXPECT_EQ(scene["background"], "GLOBAL.HAG:art/ROOM37.TT");
    EXPECT_EQ(scene["hotspots"][0]["name"], room.hotspots[0].name);
    // 37 % 3 is 1, so this room is 65 high. Heights vary from 64 to 66 with the room's number, so
    // a size taken from a neighbouring room would show.
    EXPECT_EQ(scene["height"], 64 + 37 % 3);
    for (const nlohmann::json& entry : game["scenes"]) {
        const std::string page = entry["page"];
        EXPECT_TRUE(fs::exists(Out(page))) << page;
    }
    std::vector<std::string> written = game["written"];
    for (const std::string& path : written) EXPECT_TRUE(fs::exists(Out(path))) << path;
}

TEST_F(GameExportRun, AHashFileThatCannotBeReadWritesNothing) {
    const test::RunResult run = Export({"missing.has", ".", "-o", "out"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 can match only at the start, so this tests for a prefix. The reason
    // that follows is not fixed here.
    EXPECT_EQ(run.err.rfind("tharn: missing.has: ", 0), 0u) << run.err;
    // Not even an empty folder may be left behind when the hash file cannot be read.
    EXPECT_FALSE(fs::exists(Out()));
}

// A link where a page goes is never followed: the run says why it cannot
// write the page, and what the link points at stays as it was.
TEST_F(GameExportRun, ALinkInThePlaceOfAPageIsRefusedWithItsReason) {
    THARN_POSIX_ONLY("symbolic links");
    fs::create_directory(Out());
    test::WriteFileText(dir_ / "victim.txt", "keep");
    // A relative link target counts from the link's own folder: out/../victim.txt is the victim
    // written above.
    fs::create_symlink("../victim.txt", Out("index.html"));
    const test::RunResult run = Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-q"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: out: " + std::string(kNotAnAtlas) + "\n");
    EXPECT_EQ(TextOf(dir_ / "victim.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(Out("index.html")));

    // In an earlier atlas the link is one of its files: removed, never
    // followed, and the new page written in its place.
    fs::remove(Out("index.html"));
    ASSERT_EQ(Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-q"}).exit_status, 0);
    // The page just written is listed in game.json, so the link put in its place now stands under
    // a name the earlier atlas owns. That is what turns the refusal above into a replacement.
    fs::remove(Out("index.html"));
    fs::create_symlink("../victim.txt", Out("index.html"));
    const test::RunResult again = Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-q"});
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(TextOf(dir_ / "victim.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(Out("index.html")));
}

// Every file below the folder, folders left out.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    for (const std::string& path : test::ListTree(folder))
        if (path.back() != '/') files.push_back(path);
    return files;
}

// A folder that holds anything but an earlier atlas is refused with nothing
// written; over an earlier atlas, what that export wrote goes first, and
// nothing else: the second game's atlas never shows the first one's files.
TEST_F(GameExportRun, AUsedFolderIsRefusedAndAnEarlierAtlasReplaced) {
    fs::create_directories(Out("notes"));
    test::WriteFileText(Out("notes/mine.txt"), "mine");
    const test::RunResult refused = Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tharn: out: " + std::string(kNotAnAtlas) + "\n");
    EXPECT_EQ(test::ListTree(Out()), (std::vector<std::string>{"notes/", "notes/mine.txt"}));
    fs::remove_all(Out());

    fs::create_directories(dir_ / "game");
    test::WriteGeneratedGame(dir_ / "game" / "tharn.has", {3, false});
    ASSERT_EQ(Export({"game/tharn.has", "game", "-o", "out", "-q"}).exit_status, 0);
    // Makes sure the first game left a file that the second does not have; otherwise the
    // comparison below could pass without anything having been removed.
    ASSERT_TRUE(fs::exists(Out("files/ROOMS/rooms/room00.def")));
    // A file of the user's put into the atlas stays, as the folders do.
    test::WriteFileText(Out("files/mine.txt"), "mine");
    const test::RunResult second = Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-q"});
    ASSERT_EQ(second.exit_status, 0) << second.err;
    const nlohmann::json game = nlohmann::json::parse(TextOf(Out("game.json")));
    // The new listing plus the user's file is all that may remain. A single leftover of the
    // generated game, such as room00.def, would make the two lists differ.
    std::vector<std::string> expected = game["written"];
    expected.push_back("files/mine.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(Out()), expected);
    EXPECT_EQ(TextOf(Out("files/mine.txt")), "mine");
}

// A game.json that names paths outside its folder is no atlas to clean:
// refused, and nothing is removed.
TEST_F(GameExportRun, AnEarlierAtlasListingAPathOutsideIsRefused) {
    test::WriteFileText(dir_ / "victim.txt", "keep");
    fs::create_directory(Out());
    // One case each for a parent step, an absolute path, an empty component and a parent step
    // written with backslashes. The last is refused on POSIX too, where a backslash is an ordinary
    // character.
    for (const std::string path : {"../victim.txt", "/etc/passwd", "files//x", "files\\..\\x"}) {
        SCOPED_TRACE(path);
        // The outer braces become an object because each element is a pair that starts with a
        // string; the inner list holds plain strings and becomes an array. The listing names a
        // harmless page first and the bad path after it.
        const nlohmann::json listing = {{"hash_file", "t.has"}, {"entries", nlohmann::json::array()},
                                        {"written", {"index.html", path}}};
        test::WriteFileText(Out("game.json"), listing.dump());
        test::WriteFileText(Out("index.html"), "page");
        const test::RunResult run = Export({Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-q"});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, "tharn: " + test::NativePath("out/game.json") + ": lists a path outside its folder: " + path + "\n");
        EXPECT_EQ(TextOf(dir_ / "victim.txt"), "keep");
        // index.html is listed and lies inside the folder, yet it stays: one bad path stops the
        // removal of all. The next round relies on this, since it reuses the folder and only
        // rewrites the two files.
        EXPECT_EQ(test::ListTree(Out()), (std::vector<std::string>{"game.json", "index.html"}));
    }
}

TEST_F(GameExportRun, TheOutputFolderIsRequiredAndJobsAreCounted) {
    // No output folder, a job count of zero and one that is not a number. Each is refused as a
    // command line, with status 64 and not the 1 of a run that failed.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {Sample("tharn.has").string(), Sample("").string()},
             {Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-j", "0"},
             {Sample("tharn.has").string(), Sample("").string(), "-o", "out", "-j", "many"}}) {
        const test::RunResult run = Export(arguments);
        EXPECT_EQ(run.exit_status, 64) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // One check after the loop is enough, since a folder made by any of the runs would still be
    // there.
    EXPECT_FALSE(fs::exists(Out()));
}

}  // namespace
}  // namespace tharn
