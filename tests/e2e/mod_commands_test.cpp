// SPDX-License-Identifier: MIT
// tharn mod make, info, apply and revert as a program on the sample game:
// the whole modding cycle, every refusal with nothing written, and hostile
// packages. Each test works in a temporary folder laid out as
//   game/  a copy of the sample game (tharn.has and its archives)
//   work/  the current folder of the runs
#include <filesystem>
#include <map>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mod/ModFile.h"
#include "mod/ModJson.h"
#include "png/PNGDecoder.h"
#include "png/PNGEncoder.h"
#include "support/SampleGameCopy.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Maps each regular file's relative path to its full contents, so comparing two snapshots detects
// files added, removed or changed. Empty folders and timestamps do not count.
std::map<std::string, Bytes> Snapshot(const fs::path& root) {
    std::map<std::string, Bytes> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) tree[entry.path().lexically_relative(root).string()] = test::ReadFileBytes(entry.path());
    return tree;
}

class ModCommandsTest : public test::SampleGameCopyTest {
protected:
    // Extracts the game into work/NAME and keeps only the files named.
    fs::path Extracted(const std::string& name, const std::vector<std::string>& keep) {
        const test::RunResult run = Tharn({"hag", "extract", Hash(), Game().string(), "-C", name, "-q"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const fs::path root = Work() / name;
        // The files are listed before any is removed, because it is unspecified whether a
        // directory iterator notices deletions made while it runs.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        for (const fs::path& file : files) {
            // The generic form uses forward slashes on every platform, so names in keep such as
            // ROOMS/hall.tt match on Windows too. A kept name that was not extracted goes
            // unreported here.
            const std::string relative = file.lexically_relative(root).generic_string();
            if (std::find(keep.begin(), keep.end(), relative) == keep.end()) fs::remove(file);
        }
        return root;
    }

    // Changes a rectangle of a TT picture through tharn export and import.
    // The Windows build's export cannot write these paths yet, so there the
    // bytes of the picture's rows are changed in place instead.
    void PaintRectangle(const fs::path& tt, int x, int y, int side, std::uint8_t index) {
        // Row 20, column 10 is byte 2048 + 20 * 64 + 10 = 3338, and the remainder keeps the offset
        // inside a shorter file. With side 10 and x at most 50, columns end at 59, so a row never
        // runs into the next step of 64.
        if (test::kTestsRunOnWindows) {
            Bytes bytes = test::ReadFileBytes(tt);
            for (int row = y; row < y + side; ++row)
                for (int column = x; column < x + side; ++column)
                    bytes[static_cast<std::size_t>(2048 + row * 64 + column) % bytes.size()] = index;
            test::WriteFileBytes(tt, bytes);
            return;
        }
        // All calls share this folder. Two mods of hall.tt in one test export to the same names,
        // so the later export has to replace the earlier files.
        const fs::path out = Work() / "png";
        const test::RunResult exported = Tharn({"export", tt.string(), "-o", out.string(), "-q"});
        // A failing ASSERT returns only from this helper, and the calling test carries on.
        // GoogleTest's fatal assertions also require the function to return void.
        ASSERT_EQ(exported.exit_status, 0) << exported.err;
        const fs::path png = out / (tt.stem().string() + ".png");
        const Bytes bytes = test::ReadFileBytes(png);
        DecodedPNG decoded = DecodePNG(bytes);
        ASSERT_TRUE(decoded.reason.empty()) << decoded.reason;
        const std::int32_t width = static_cast<std::int32_t>(decoded.header.width);
        // Indices are stored row by row: in a picture 320 wide, row 20, column 10 is element 6410.
        // Nothing checks the bounds, so the rectangle must lie inside the picture.
        for (int row = y; row < y + side; ++row)
            for (int column = x; column < x + side; ++column)
                decoded.indices[static_cast<std::size_t>(row * width + column)] = index;
        // The palette keeps its order, so every untouched index still means the same colour and
        // only the rectangle changes.
        std::vector<PNGColor> palette;
        for (const PNGPaletteEntry& entry : decoded.palette) palette.push_back({entry.red, entry.green, entry.blue});
        // The edited picture takes the exported PNG's name, because import is given the JSON
        // beside it and not the PNG itself. Import's output folder is the one holding the TT file,
        // so the result lands back in the extracted tree.
        test::WriteFileBytes(png, EncodeIndexedPNG({width, static_cast<std::int32_t>(decoded.header.height),
                                                    decoded.indices, palette}));
        const test::RunResult run =
            Tharn({"import", (out / (tt.stem().string() + ".json")).string(), "-o", tt.parent_path().string(), "-q"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
    }

    // A mod of the picture changed by PaintRectangle, as work/NAME.thmod.
    std::string MakeMod(const std::string& name, const std::string& entry_file, int x) {
        const fs::path changed = Extracted(name + "-changed", {entry_file});
        PaintRectangle(changed / entry_file, x, 20, 10, 7);
        const std::string mod = (Work() / (name + ".thmod")).string();
        const test::RunResult run =
            Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", mod, "--name", name});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, mod + ": 1 entry changed, " + std::to_string(fs::file_size(mod)) + " bytes\n");
        return mod;
    }
};

TEST_F(ModCommandsTest, TheCycleAppliesCombinesRefusesAndRevertsToTheOriginalHashFile) {
    const Bytes original_hash = test::ReadFileBytes(Hash());
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    const std::string tower = MakeMod("tower", "GLOBAL/art/tower.tt", 30);
    const std::string hall_again = MakeMod("hall2", "ROOMS/hall.tt", 50);
    // A 10 x 10 rectangle of a picture costs far less than the picture.
    EXPECT_LT(fs::file_size(hall), 1024u);

    // With -o: a complete set elsewhere, read back by hagunpack.
    const test::RunResult to_folder = Tharn({"mod", "apply", hall, Hash(), Game().string(), "-o", "modded"});
    ASSERT_EQ(to_folder.exit_status, 0) << to_folder.err;
    EXPECT_EQ(test::RunProgram("hagunpack", {(Work() / "modded" / "tharn.has").string(), (Work() / "modded").string()},
                               Work()).exit_status, 0);
    EXPECT_EQ(test::ReadFileBytes(Work() / "ROOMS" / "hall.tt"),
              test::ReadFileBytes(Work() / "hall-changed" / "ROOMS" / "hall.tt"));

    // In place, read back with tharn hag extract.
    const test::RunResult in_place = Tharn({"mod", "apply", hall, Hash(), Game().string(), "--in-place"});
    ASSERT_EQ(in_place.exit_status, 0) << in_place.err;
    EXPECT_NE(in_place.out.find(hall + ": replaced hall.tt in ROOMS.HAG: "), std::string::npos) << in_place.out;
    Extracted("after", {"ROOMS/hall.tt"});
    EXPECT_EQ(test::ReadFileBytes(Work() / "after" / "ROOMS" / "hall.tt"),
              test::ReadFileBytes(Work() / "hall-changed" / "ROOMS" / "hall.tt"));

    // Again: refused by name, nothing written.
    auto before = Snapshot(Game());
    const test::RunResult again = Tharn({"mod", "apply", hall, Hash(), Game().string(), "--in-place"});
    EXPECT_EQ(again.exit_status, 1);
    EXPECT_EQ(again.err, "tharn: " + hall + ": hall.tt: the game holds other data (another version, or already modded): "
                         "it holds other bytes of the same size\n"
                         "tharn: " + hall + ": 1 entry differs from the game it was made against (hall.tt); if this is "
                         "another version of the game, `tharn mod rebase` can carry the mod over to it\n");
    EXPECT_EQ(Snapshot(Game()), before);

    // Another entry combines; the same entry is refused.
    ASSERT_EQ(Tharn({"mod", "apply", tower, Hash(), Game().string(), "--in-place"}).exit_status, 0);
    before = Snapshot(Game());
    EXPECT_EQ(Tharn({"mod", "apply", hall_again, Hash(), Game().string(), "--in-place"}).exit_status, 1);
    EXPECT_EQ(Snapshot(Game()), before);

    // Reverting both, the last applied first, gives the hash file back.
    const test::RunResult revert_tower = Tharn({"mod", "revert", tower, Hash(), Game().string(), "--in-place"});
    ASSERT_EQ(revert_tower.exit_status, 0) << revert_tower.err;
    ASSERT_EQ(Tharn({"mod", "revert", hall, Hash(), Game().string(), "--in-place"}).exit_status, 0);
    EXPECT_EQ(test::ReadFileBytes(Hash()), original_hash);
}

TEST_F(ModCommandsTest, TwoModsOfOneEntryAreRefusedTogetherNamingBoth) {
    const std::string first = MakeMod("first", "ROOMS/hall.tt", 10);
    const std::string second = MakeMod("second", "ROOMS/hall.tt", 40);
    const auto before = Snapshot(Game());
    // Either mod would fit the game alone; the conflict is between the two packages. The message
    // blames the one named later on the command line and points to the earlier one.
    const test::RunResult run = Tharn({"mod", "apply", first, second, Hash(), Game().string(), "--in-place"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: " + second + ": hall.tt: also changed by " + first + "\n");
    EXPECT_EQ(Snapshot(Game()), before);
    const test::RunResult dry = Tharn({"mod", "apply", first, Hash(), Game().string(), "--in-place", "--dry-run"});
    EXPECT_EQ(dry.exit_status, 0);
    // Painting replaces index values without changing the picture's dimensions, so the old and new
    // sizes are equal.
    EXPECT_EQ(dry.out, first + ": would replace hall.tt in ROOMS.HAG: 93216 -> 93216 bytes\n");
    EXPECT_EQ(Snapshot(Game()), before);
}

// A dry run checks and tells; it writes nothing, so it needs no target, and
// with one it still writes nothing.
TEST_F(ModCommandsTest, ADryRunNeedsNoTargetAndWritesNothing) {
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    const auto before = Snapshot(Game());
    const std::string told = hall + ": would replace hall.tt in ROOMS.HAG: 93216 -> 93216 bytes\n";
    for (const std::vector<std::string>& target :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", "out"}, std::vector<std::string>{"--in-place"}}) {
        std::vector<std::string> arguments = {"mod", "apply", hall, Hash(), Game().string(), "--dry-run"};
        arguments.insert(arguments.end(), target.begin(), target.end());
        const test::RunResult run = Tharn(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, told);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(Snapshot(Game()), before);
    EXPECT_FALSE(fs::exists(Work() / "out"));
    // Both targets at once are still refused, dry or not.
    const test::RunResult both = Tharn({"mod", "apply", hall, Hash(), Game().string(), "--dry-run", "-o", "out", "--in-place"});
    EXPECT_EQ(both.exit_status, 64);
    EXPECT_EQ(both.err, "tharn: give either -o OUTDIR or --in-place\nSee 'tharn help mod apply'.\n");
}

TEST_F(ModCommandsTest, AModMadeAgainstAnotherVersionIsRefusedByName) {
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    // Another version of the game: its hall.tt is another picture.
    test::WriteFileText(Work() / "other.tt", "another hall");
    ASSERT_EQ(Tharn({"hag", "replace", Hash(), Game().string(), "-o", "v2", "-q", "hall.tt=other.tt"}).exit_status, 0);
    const std::string v2 = (Work() / "v2").string();
    const auto before = Snapshot(Work() / "v2");
    for (const char* mode : {"--in-place", "--dry-run"}) {
        std::vector<std::string> arguments = {"mod", "apply", hall, v2 + "/tharn.has", v2, mode};
        if (std::string(mode) == "--dry-run") arguments.push_back("--in-place");
        const test::RunResult run = Tharn(arguments);
        EXPECT_EQ(run.exit_status, 1) << mode;
        EXPECT_EQ(run.err, "tharn: " + hall + ": hall.tt: the game holds other data (another version, or already modded): "
                           "it holds 12 bytes, the mod was made against 93216\n"
                           "tharn: " + hall + ": 1 entry differs from the game it was made against (hall.tt); if this "
                           "is another version of the game, `tharn mod rebase` can carry the mod over to it\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Snapshot(Work() / "v2"), before);
}

TEST_F(ModCommandsTest, GameExportWithAModShowsTheModdedGameAndWritesNothingOfIt) {
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    const auto before = Snapshot(Game());
    const test::RunResult run = Tharn({"game", "export", Hash(), Game().string(), "-o", "atlas", "--mod", hall, "-q"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The exported entry must equal the file the mod was made from, although the mod was never
    // applied to the game itself.
    EXPECT_EQ(test::ReadFileBytes(Work() / "atlas" / "files" / "ROOMS" / "hall.tt"),
              test::ReadFileBytes(Work() / "hall-changed" / "ROOMS" / "hall.tt"));
    // Entries the mod leaves alone are the game's own.
    EXPECT_EQ(test::ReadFileBytes(Work() / "atlas" / "files" / "GLOBAL" / "art" / "tower.tt"),
              test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples" / "tower.tt"));
    EXPECT_EQ(Snapshot(Game()), before);

    // Over a game it does not fit (here: already modded), refused as apply
    // refuses it, and nothing is exported.
    ASSERT_EQ(Tharn({"mod", "apply", hall, Hash(), Game().string(), "--in-place"}).exit_status, 0);
    const test::RunResult refused =
        Tharn({"game", "export", Hash(), Game().string(), "-o", "refused", "--mod", hall, "-q"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err,
              "tharn: " + hall + ": hall.tt: the game holds other data (another version, or already modded)\n");
    EXPECT_EQ(refused.out, "");
    // Not even an empty output folder may be left, so the mod has to be checked before the folder
    // is created.
    EXPECT_FALSE(fs::exists(Work() / "refused"));
}

// --mod given again lays every mod over the game in turn, as mod apply
// would put them in; the atlas names them all. Two that change one entry are
// refused as mod apply refuses them, and nothing is exported.
TEST_F(ModCommandsTest, GameExportLaysEveryModInTurnAndNamesThemAll) {
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    const std::string tower = MakeMod("tower", "GLOBAL/art/tower.tt", 30);
    const std::string hall_again = MakeMod("hall2", "ROOMS/hall.tt", 50);
    const auto before = Snapshot(Game());
    const test::RunResult run =
        Tharn({"game", "export", Hash(), Game().string(), "-o", "atlas", "--mod", hall, "--mod", tower, "-q"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "atlas" / "files" / "ROOMS" / "hall.tt"),
              test::ReadFileBytes(Work() / "hall-changed" / "ROOMS" / "hall.tt"));
    EXPECT_EQ(test::ReadFileBytes(Work() / "atlas" / "files" / "GLOBAL" / "art" / "tower.tt"),
              test::ReadFileBytes(Work() / "tower-changed" / "GLOBAL" / "art" / "tower.tt"));
    EXPECT_EQ(Snapshot(Game()), before);
    const nlohmann::json game = nlohmann::json::parse(test::ReadFileBytes(Work() / "atlas" / "game.json"));
    EXPECT_EQ(game["mods"], nlohmann::json::parse(R"([{"file": "hall.thmod", "name": "hall", "version": ""},
                                                     {"file": "tower.thmod", "name": "tower", "version": ""}])"));
    const Bytes index = test::ReadFileBytes(Work() / "atlas" / "index.html");
    const std::string page(index.begin(), index.end());
    EXPECT_NE(page.find("<title>Atlas of tharn.has with hall.thmod, tower.thmod</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Atlas of tharn.has with hall.thmod, tower.thmod</h1>"), std::string::npos);
    EXPECT_NE(page.find("2 mods laid over the game, in this order: <cite>hall.thmod</cite> (hall), "
                        "<cite>tower.thmod</cite> (tower)."),
              std::string::npos);

    // The game as it is names no mod, and its game.json has no such key.
    ASSERT_EQ(Tharn({"game", "export", Hash(), Game().string(), "-o", "plain", "-q"}).exit_status, 0);
    EXPECT_FALSE(nlohmann::json::parse(test::ReadFileBytes(Work() / "plain" / "game.json")).contains("mods"));

    for (const std::vector<std::string>& mods : {std::vector<std::string>{hall, hall_again}, {tower, tower}}) {
        const test::RunResult apply = Tharn({"mod", "apply", mods[0], mods[1], Hash(), Game().string(), "--dry-run"});
        ASSERT_EQ(apply.exit_status, 1) << apply.out;
        const test::RunResult refused =
            Tharn({"game", "export", Hash(), Game().string(), "-o", "refused", "--mod", mods[0], "--mod", mods[1]});
        EXPECT_EQ(refused.exit_status, 1);
        EXPECT_EQ(refused.err, apply.err);
        EXPECT_NE(refused.err.find(": also changed by " + mods[0] + "\n"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
        EXPECT_FALSE(fs::exists(Work() / "refused"));
    }
}

// A mod's fields are a stranger's text: printed, they can neither colour the
// terminal nor forge a line; --json keeps them as JSON escapes them.
TEST_F(ModCommandsTest, InfoEscapesTheControlCharactersOfTheModsTexts) {
    const fs::path changed = Extracted("changed", {"ROOMS/hall.def"});
    Bytes scene = test::ReadFileBytes(changed / "ROOMS/hall.def");
    scene.push_back('\n');
    test::WriteFileBytes(changed / "ROOMS/hall.def", scene);
    const std::string hostile = "\x1B[31mRED\nfake line: replaced all";
    const test::RunResult made = Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", "m.thmod",
                                        "--name", hostile, "--author", "A\rB\xC2\x9B" "2J", "--version", "1\x7F"});
    ASSERT_EQ(made.exit_status, 0) << made.err;

    const test::RunResult info = Tharn({"mod", "info", "m.thmod"});
    ASSERT_EQ(info.exit_status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find("1 entry:")),
              "name: \\x1B[31mRED\\x0Afake line: replaced all\n"
              "version: 1\\x7F\n"
              "author: A\\x0DB\\x9B2J\n");
    const test::RunResult json = Tharn({"mod", "info", "m.thmod", "--json"});
    ASSERT_EQ(json.exit_status, 0) << json.err;
    EXPECT_NE(json.out.find("\"\\u001b[31mRED\\nfake line: replaced all\""), std::string::npos) << json.out;
}

TEST_F(ModCommandsTest, MakeStrictRefusesAFileThatIsNoEntryAndWritesNothing) {
    const fs::path changed = Extracted("changed", {"ROOMS/hall.tt"});
    PaintRectangle(changed / "ROOMS" / "hall.tt", 10, 20, 10, 7);
    test::WriteFileText(changed / "ROOMS" / "new.tt", "new");
    test::WriteFileText(changed / "hall.tt", "stray");
    const test::RunResult run =
        Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", "x.thmod", "--strict"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: not an entry of the game: ROOMS/new.tt\ntharn: not an entry of the game: hall.tt\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(Work() / "x.thmod"));
}

// Files that are no entry (an editor's backup, an export's PNG and JSON, a
// picture dropped at the top) are left out with a line each, or silently
// where an --exclude pattern matches; the changed entry still makes the mod.
TEST_F(ModCommandsTest, MakeLeavesOutFilesThatAreNoEntry) {
    struct Case {
        std::string name;
        std::vector<std::string> strays;
        std::vector<std::string> options;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"backup", {"ROOMS/hall.tt~"}, {}, "tharn: not an entry of the game, left out: ROOMS/hall.tt~\n"},
        {"export",
         {"ROOMS/png/hall.json", "ROOMS/png/hall.png"},
         {},
         "tharn: not an entry of the game, left out: ROOMS/png/hall.json\n"
         "tharn: not an entry of the game, left out: ROOMS/png/hall.png\n"},
        {"top-level guess",
         {"HALL.TT", "tower.tt", "notes.txt"},
         {},
         "tharn: not an entry of the game, left out: HALL.TT (did you mean ROOMS/hall.tt?)\n"
         "tharn: not an entry of the game, left out: notes.txt\n"
         "tharn: not an entry of the game, left out: tower.tt (did you mean GLOBAL/art/tower.tt?)\n"},
        {"excluded",
         {"ROOMS/hall.tt~", "ROOMS/png/hall.PNG", "ROOMS/png/hall.json", "notes.txt"},
         {"--exclude", "*~", "--exclude", "*.png", "--exclude", "rooms/png/*.JSON"},
         "tharn: not an entry of the game, left out: notes.txt\n"},
        {"excluded and strict", {"ROOMS/hall.tt~"}, {"--exclude", "rooms/hall.tt?", "--strict"}, ""},
    };
    const fs::path changed = Extracted("changed", {"ROOMS/hall.tt"});
    PaintRectangle(changed / "ROOMS" / "hall.tt", 10, 20, 10, 7);
    for (const Case& one : cases) {
        for (const std::string& stray : one.strays) {
            fs::create_directories((changed / stray).parent_path());
            test::WriteFileText(changed / stray, "stray");
        }
        const std::string mod = (Work() / "m.thmod").string();
        std::vector<std::string> arguments = {"mod", "make", Hash(), Game().string(), changed.string(), "-o", mod};
        arguments.insert(arguments.end(), one.options.begin(), one.options.end());
        const test::RunResult run = Tharn(arguments);
        EXPECT_EQ(run.exit_status, 0) << one.name << ": " << run.err;
        EXPECT_EQ(run.err, one.err) << one.name;
        EXPECT_EQ(run.out, mod + ": 1 entry changed, " + std::to_string(fs::file_size(mod)) + " bytes\n") << one.name;
        {
            // A loaded mod reads its members from the file when they are
            // needed, so it holds the file open (on Windows, against removal)
            // while it lives.
            const Result<LoadedMod> loaded = ReadModFile(mod);
            ASSERT_TRUE(loaded.Ok()) << one.name << ": " << loaded.Reason();
            ASSERT_EQ(loaded.Value().package.entries.size(), 1u) << one.name;
            EXPECT_EQ(loaded.Value().package.entries[0].name, "hall.tt") << one.name;
        }
        fs::remove(mod);
        for (const std::string& stray : one.strays) fs::remove(changed / stray);
    }
}

// A tree that changes nothing makes no package, whatever else it holds.
TEST_F(ModCommandsTest, MakeWritesNothingWhereNoEntryDiffers) {
    const fs::path changed = Extracted("changed", {"ROOMS/hall.tt", "GLOBAL/art/tower.tt"});
    test::WriteFileBytes(Work() / "m.thmod", test::ToBytes("an older package"));
    const test::RunResult run = Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", "m.thmod"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: no entry differs from the game\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::ReadFileBytes(Work() / "m.thmod"), test::ToBytes("an older package"));

    test::WriteFileText(changed / "ROOMS" / "hall.tt~", "backup");
    const test::RunResult quiet =
        Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", "n.thmod", "-q"});
    EXPECT_EQ(quiet.exit_status, 1);
    EXPECT_EQ(quiet.err, "tharn: not an entry of the game, left out: ROOMS/hall.tt~\n"
                         "tharn: no entry differs from the game\n");
    EXPECT_FALSE(fs::exists(Work() / "n.thmod"));
}

// Info prints the fields a mod has, in their order, and no line for one it
// leaves empty.
TEST_F(ModCommandsTest, InfoLeavesOutEmptyFields) {
    const fs::path changed = Extracted("changed", {"ROOMS/hall.def"});
    Bytes scene = test::ReadFileBytes(changed / "ROOMS/hall.def");
    scene.push_back('\n');
    test::WriteFileBytes(changed / "ROOMS/hall.def", scene);
    struct Case {
        std::vector<std::string> options;
        std::string fields;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--name", "Door"}, "name: Door\n"},
        {{"--name", "Door", "--description", "red"}, "name: Door\ndescription: red\n"},
        {{"--version", "2", "--author", "Ada"}, "version: 2\nauthor: Ada\n"},
        {{"--description", "red", "--author", "Ada", "--version", "2", "--name", "Door"},
         "name: Door\nversion: 2\nauthor: Ada\ndescription: red\n"},
    };
    for (const Case& one : cases) {
        std::vector<std::string> arguments = {"mod", "make", Hash(), Game().string(), changed.string(), "-o", "m.thmod", "-q"};
        arguments.insert(arguments.end(), one.options.begin(), one.options.end());
        const test::RunResult made = Tharn(arguments);
        ASSERT_EQ(made.exit_status, 0) << made.err;
        const test::RunResult info = Tharn({"mod", "info", "m.thmod"});
        ASSERT_EQ(info.exit_status, 0) << info.err;
        EXPECT_EQ(info.out, one.fields + "1 entry:\n  hall.def in ROOMS.HAG: 1288 -> 1289 bytes\n") << one.fields;
    }
}

TEST_F(ModCommandsTest, RevertIsRefusedWhereTheOldBytesAreGoneOrTheModIsNotApplied) {
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    // Nothing has been applied yet, so the game holds the original hall.tt and not the mod's data.
    const test::RunResult not_applied = Tharn({"mod", "revert", hall, Hash(), Game().string(), "--in-place"});
    EXPECT_EQ(not_applied.exit_status, 1);
    EXPECT_EQ(not_applied.err,
              "tharn: " + hall + ": hall.tt: the game does not hold this mod's data (not applied, or changed since)\n");
    // -o puts the new picture into the old one's place: its old bytes are gone.
    ASSERT_EQ(Tharn({"mod", "apply", hall, Hash(), Game().string(), "-o", "modded"}).exit_status, 0);
    const std::string modded = (Work() / "modded").string();
    const auto before = Snapshot(Work() / "modded");
    // This set does hold the mod's data, so the run gets past the reason seen above and fails on
    // the second one, the missing old bytes.
    const test::RunResult gone = Tharn({"mod", "revert", hall, modded + "/tharn.has", modded, "--in-place"});
    EXPECT_EQ(gone.exit_status, 1);
    // The message goes on with an offset, so only the text before it is matched.
    EXPECT_NE(gone.err.find("hall.tt: the bytes it was made against are no longer at offset"), std::string::npos)
        << gone.err;
    EXPECT_EQ(Snapshot(Work() / "modded"), before);
}

// A game modded and un-modded comes back to its bytes: a revert cuts off
// the data that were its archive's tail, and hag compact the rest (reverts
// in another order than the reverse of the applies leave data between).
TEST_F(ModCommandsTest, RevertingEveryModAndCompactingGivesTheGameBackByteForByte) {
    const auto original = Snapshot(Game());
    const std::string hall = MakeMod("hall", "ROOMS/hall.tt", 10);
    const std::string tower = MakeMod("tower", "GLOBAL/art/tower.tt", 30);
    const fs::path changed = Extracted("def-changed", {"ROOMS/hall.def"});
    test::WriteFileBytes(changed / "ROOMS/hall.def", test::ToBytes("a scene changed to something else"));
    const std::string def = (Work() / "def.thmod").string();
    ASSERT_EQ(Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", def, "-q"}).exit_status, 0);
    const auto apply = [&](const std::vector<std::string>& mods) {
        std::vector<std::string> arguments = {"mod", "apply"};
        arguments.insert(arguments.end(), mods.begin(), mods.end());
        arguments.insert(arguments.end(), {Hash(), Game().string(), "--in-place", "-q"});
        const test::RunResult run = Tharn(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
    };
    const auto revert = [&](const std::string& mod) {
        const test::RunResult run = Tharn({"mod", "revert", mod, Hash(), Game().string(), "--in-place", "-q"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    };
    const auto compact = [&] {
        const test::RunResult run = Tharn({"hag", "compact", Hash(), Game().string(), "--in-place", "-q"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
    };

    // Applied one after another and reverted the other way round: each
    // revert cuts its data off, so the cycle repeats without growing.
    for (int cycle = 0; cycle < 3; ++cycle) {
        apply({hall});
        apply({tower});
        apply({def});
        revert(def);
        revert(tower);
        revert(hall);
        ASSERT_EQ(Snapshot(Game()), original) << "cycle " << cycle;
    }
    // Reverted in the order of the applies: the first revert's data lie
    // before the second's, so only compact takes them out.
    apply({hall, def});
    apply({tower});
    revert(hall);
    revert(def);
    revert(tower);
    EXPECT_EQ(test::ReadFileBytes(Hash()), original.at("tharn.has"));
    EXPECT_GT(fs::file_size(Game() / "ROOMS.HAG"), original.at("ROOMS.HAG").size());
    compact();
    EXPECT_EQ(Snapshot(Game()), original);
}

// Hostile packages: each refused with its reason, the game untouched.
TEST_F(ModCommandsTest, HostilePackagesAreRefusedAndNothingIsWritten) {
    const std::string good = MakeMod("good", "ROOMS/hall.tt", 10);
    const Result<LoadedMod> loaded = ReadModFile(good);
    ASSERT_TRUE(loaded.Ok()) << loaded.Reason();
    // The package and its members, to be changed and put together again.
    struct Editable {
        ModPackage package;
        std::vector<Bytes> members;
    };
    auto with = [&](auto change) {
        Editable mod{loaded.Value().package, {}};
        for (std::size_t i = 0; i < mod.package.entries.size(); ++i) mod.members.push_back(loaded.Value().Member(i).Value());
        change(mod);
        return ModFileBytes(mod.package, mod.members);
    };
    struct Case {
        std::string name;
        Bytes bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"not-zip", test::ToBytes("not a zip at all"), "is not a mod package (a ZIP file)"},
        {"dotdot", with([](Editable& m) { m.package.entries[0].name = "../hall.tt"; }), "is not a name inside"},
        {"absolute-member", with([](Editable& m) { m.package.entries[0].data = "/etc/passwd"; }), "member \"/etc/passwd\" has an unsafe name"},
        {"unknown-archive", with([](Editable& m) { m.package.entries[0].archive = "OTHER.HAG"; }), "the game has no archive OTHER.HAG"},
        {"other-version", with([](Editable& m) { m.package.entries[0].old_sha256 = std::string(64, 'a'); }),
         "the game holds other data (another version, or already modded)"},
        {"inflates", with([](Editable& m) { m.package.entries[0].new_size -= 1; }), "the mod's data for it are damaged"},
        {"huge", with([](Editable& m) { m.package.entries[0].new_size = std::int64_t{1} << 40; }), "is larger than"},
        {"damaged", with([](Editable& m) { m.members[0][m.members[0].size() / 2] ^= 0xFF; }), "damaged"},
    };
    for (const Case& one : cases) {
        const fs::path file = Work() / (one.name + ".thmod");
        test::WriteFileBytes(file, one.bytes);
        const auto before = Snapshot(Game());
        const test::RunResult run = Tharn({"mod", "apply", file.string(), Hash(), Game().string(), "--in-place"});
        EXPECT_EQ(run.exit_status, 1) << one.name;
        EXPECT_NE(run.err.find(one.reason), std::string::npos) << one.name << ": " << run.err;
        EXPECT_EQ(run.err.rfind("tharn: " + file.string() + ": ", 0), 0u) << one.name << ": " << run.err;
        EXPECT_EQ(Snapshot(Game()), before) << one.name;
    }
}

}  // namespace
}  // namespace tharn
