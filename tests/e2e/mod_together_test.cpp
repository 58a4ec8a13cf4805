// SPDX-License-Identifier: MIT
// tharn mod check, merge and rebase as a program on the sample game: mods of
// one scene in different hotspots merged and applied, mods of one pixel in
// conflict and decided by --prefer, a mod carried over to a game whose scene
// has one more hotspot, and hostile mods refused naming the entry. Each test
// works in a temporary folder laid out as
//   game/  a copy of the sample game (tharn.has and its archives)
//   work/  the current folder of the runs
#include <filesystem>
#include <gtest/gtest.h>

#include "catalogue/AssetSource.h"
#include "catalogue/Catalogue.h"
#include "common/MemoryInput.h"
#include "formats/TTFormat.h"
#include "mod/ModFile.h"
#include "scene/SceneOpening.h"
#include "support/SampleGameCopy.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class ModsTogetherTest : public test::SampleGameCopyTest {
protected:
    // The entry's bytes as the game at hash holds it.
    Bytes Extract(const std::string& hash, const std::string& entry_file) {
        const fs::path out = Work() / "extracted";
        fs::remove_all(out);
        const test::RunResult run = Tharn({"hag", "extract", hash, fs::path(hash).parent_path().string(), "-C",
                                           out.string(), "-q", fs::path(entry_file).filename().string()});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return test::ReadFileBytes(out / entry_file);
    }

    // A mod of one entry whose bytes change makes of the game's, as
    // work/NAME.thmod, made by tharn mod make against the game at hash.
    std::string Mod(const std::string& name, const std::string& entry_file, const std::function<void(Bytes&)>& change,
                    const std::string& hash = "") {
        const std::string game_hash = hash.empty() ? Hash() : hash;
        Bytes bytes = Extract(game_hash, entry_file);
        change(bytes);
        const fs::path changed = Work() / (name + "-changed") / entry_file;
        fs::create_directories(changed.parent_path());
        test::WriteFileBytes(changed, bytes);
        const std::string mod = (Work() / (name + ".thmod")).string();
        const test::RunResult run = Tharn({"mod", "make", game_hash, fs::path(game_hash).parent_path().string(),
                                           (Work() / (name + "-changed")).string(), "-o", mod, "--name", name, "-q"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return mod;
    }

    // A change of a scene's text: from replaced by to.
    static std::function<void(Bytes&)> Replace(const std::string& from, const std::string& to) {
        return [from, to](Bytes& bytes) {
            std::string text(bytes.begin(), bytes.end());
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
            bytes.assign(text.begin(), text.end());
        };
    }

    // One pixel (x, y) of the sample's hall.tt set to index. The picture's
    // tiles are 96 x 80 from byte 1056, and x < 96, y < 80 lies in the first.
    static std::function<void(Bytes&)> Pixel(int x, int y, std::uint8_t index) {
        return [x, y, index](Bytes& bytes) { bytes[kTTHeaderSize + static_cast<std::size_t>(y * 96 + x)] = index; };
    }

    // The scene as the core opens it from the game at hash (a catalogue of
    // its archives, the parse of the viewer's Open DEF).
    TDEF OpenedScene(const fs::path& hash, const std::string& name) {
        Result<Catalogue> catalogue = Catalogue::Open(hash.string());
        EXPECT_TRUE(catalogue.Ok()) << catalogue.Reason();
        TDEF def;
        const Result<void> read = ReadSceneAsset(CatalogueAssets(catalogue.Value()), name, def);
        EXPECT_TRUE(read.Ok()) << read.Reason();
        return def;
    }
};

TEST_F(ModsTogetherTest, TwoModsOfOneSceneInDifferentHotspotsAreMergedAndApplied) {
    const std::string door = Mod("door", "ROOMS/hall.def", Replace("{ 232, 36, 284, 125,", "{ 242, 36, 294, 125,"));
    const std::string window = Mod("window", "ROOMS/hall.def", Replace("name: \"window\"", "name: \"pane\""));

    const test::RunResult check = Tharn({"mod", "check", door, window, Hash(), Game().string()});
    EXPECT_EQ(check.exit_status, 2) << check.err;
    EXPECT_EQ(check.out, "hall.def in ROOMS.HAG: changed by " + door + ", " + window + "\n" +
                             "  " + door + ": hotspot 1 \"door\": moved by (+10, +0)\n" +
                             "  " + window + ": hotspot 2 \"window\": name \"window\" -> \"pane\"\n" +
                             "  " + door + " and " + window + ": mergeable\n" +
                             "the mods need a merge: `tharn mod merge` makes one mod of them\n");
    EXPECT_EQ(check.err, "");
    // Apply refuses them as they stand; merged, they apply.
    EXPECT_EQ(Tharn({"mod", "apply", door, window, Hash(), Game().string(), "--dry-run"}).exit_status, 1);
    const test::RunResult merge = Tharn({"mod", "merge", door, window, Hash(), Game().string(), "-o", "both.thmod"});
    ASSERT_EQ(merge.exit_status, 0) << merge.err;
    EXPECT_EQ(merge.out.rfind("both.thmod: 1 entry changed, ", 0), 0u) << merge.out;
    const Result<LoadedMod> merged = ReadModFile((Work() / "both.thmod").string());
    ASSERT_TRUE(merged.Ok()) << merged.Reason();
    ASSERT_EQ(merged.Value().package.made_from.size(), 2u);
    EXPECT_EQ(merged.Value().package.made_from[0].file, "door.thmod");
    EXPECT_EQ(merged.Value().package.made_from[1].name, "window");
    EXPECT_EQ(merged.Value().package.name, "door + window");
    // Alone, the merged mod applies as it stands.
    EXPECT_EQ(Tharn({"mod", "check", "both.thmod", Hash(), Game().string(), "-q"}).exit_status, 0);

    const test::RunResult apply = Tharn({"mod", "apply", "both.thmod", Hash(), Game().string(), "-o", "modded", "-q"});
    ASSERT_EQ(apply.exit_status, 0) << apply.err;
    const TDEF scene = OpenedScene(Work() / "modded" / "tharn.has", "hall.def");
    ASSERT_EQ(scene.hotspots.size(), 8u);
    EXPECT_EQ(scene.hotspots[0].x1, 242);
    EXPECT_EQ(scene.hotspots[0].x2, 294);
    EXPECT_EQ(scene.hotspots[0].name, "door");
    EXPECT_EQ(scene.hotspots[1].name, "pane");
    EXPECT_EQ(scene.hotspots[1].x1, 36);
}

TEST_F(ModsTogetherTest, TwoModsOfOnePixelConflictAndPreferDecides) {
    const std::string red = Mod("red", "ROOMS/hall.tt", Pixel(5, 6, 7));
    const std::string blue = Mod("blue", "ROOMS/hall.tt", Pixel(5, 6, 9));
    const std::string other = Mod("other", "ROOMS/hall.tt", Pixel(40, 30, 9));

    const test::RunResult check = Tharn({"mod", "check", red, blue, Hash(), Game().string()});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_NE(check.out.find("  " + red + " and " + blue + ": conflict: 1 pixel in (5, 6)-(5, 6): set differently by " +
                             red + " and " + blue + "\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("  " + red + ": 1 pixel in (5, 6)-(5, 6) changed\n"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.substr(check.out.size() - 18), "the mods conflict\n");

    const test::RunResult refused = Tharn({"mod", "merge", red, blue, Hash(), Game().string(), "-o", "m.thmod"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err, "tharn: hall.tt: conflict: 1 pixel in (5, 6)-(5, 6): set differently by " + red + " and " +
                               blue + " (--prefer MOD decides)\n");
    EXPECT_FALSE(fs::exists(Work() / "m.thmod"));

    // --prefer, by path or by file name: that mod's pixel wins, and the
    // third mod's pixel elsewhere is kept.
    for (const std::string& preferred : {blue, std::string("blue.thmod")}) {
        const test::RunResult merge = Tharn(
            {"mod", "merge", red, blue, other, Hash(), Game().string(), "-o", "m.thmod", "--prefer", preferred, "-q"});
        ASSERT_EQ(merge.exit_status, 0) << merge.err;
        ASSERT_EQ(Tharn({"mod", "apply", "m.thmod", Hash(), Game().string(), "-o", "modded", "-q"}).exit_status, 0);
        Bytes expected = Extract(Hash(), "ROOMS/hall.tt");
        Pixel(5, 6, 9)(expected);
        Pixel(40, 30, 9)(expected);
        EXPECT_EQ(Extract((Work() / "modded" / "tharn.has").string(), "ROOMS/hall.tt"), expected);
        fs::remove_all(Work() / "modded");
    }
    const test::RunResult unknown =
        Tharn({"mod", "merge", red, blue, Hash(), Game().string(), "-o", "m2.thmod", "--prefer", "green.thmod"});
    EXPECT_EQ(unknown.exit_status, 64);
    EXPECT_EQ(unknown.err.rfind("tharn: --prefer green.thmod names none of the mods given\n", 0), 0u) << unknown.err;
}

TEST_F(ModsTogetherTest, PicturesChangedInDifferentPixelsMerge) {
    const std::string left = Mod("left", "ROOMS/hall.tt", Pixel(1, 1, 7));
    const std::string right = Mod("right", "ROOMS/hall.tt", Pixel(60, 2, 8));
    const test::RunResult check = Tharn({"mod", "check", left, right, Hash(), Game().string(), "-q"});
    EXPECT_EQ(check.exit_status, 2);
    EXPECT_EQ(check.out, "");
    ASSERT_EQ(Tharn({"mod", "merge", left, right, Hash(), Game().string(), "-o", "m.thmod", "-q"}).exit_status, 0);
    ASSERT_EQ(Tharn({"mod", "apply", "m.thmod", Hash(), Game().string(), "-o", "modded", "-q"}).exit_status, 0);
    Bytes expected = Extract(Hash(), "ROOMS/hall.tt");
    Pixel(1, 1, 7)(expected);
    Pixel(60, 2, 8)(expected);
    EXPECT_EQ(Extract((Work() / "modded" / "tharn.has").string(), "ROOMS/hall.tt"), expected);
}

TEST_F(ModsTogetherTest, RebaseCarriesAMoveOfTheDoorOntoAGameWithOneMoreHotspot) {
    const std::string door = Mod("door", "ROOMS/hall.def", Replace("{ 232, 36, 284, 125,", "{ 242, 36, 294, 125,"));
    // The new version: hall.def with a clock in front of the door, and the
    // window's verb changed.
    Bytes scene = Extract(Hash(), "ROOMS/hall.def");
    Replace("hotspots {", "hotspots {\n\t{ 1, 2, 30, 40, name: \"clock\", verb: \"wind\", prep: \"\",\n"
                          "\t  syntax: 0, facing: -1, cursor: 2 }")(scene);
    Replace("verb: \"look\", prep: \"through\"", "verb: \"peer\", prep: \"through\"")(scene);
    test::WriteFileBytes(Work() / "new.def", scene);
    ASSERT_EQ(Tharn({"hag", "replace", Hash(), Game().string(), "-o", "v2", "-q", "hall.def=new.def"}).exit_status, 0);
    const std::string v2 = (Work() / "v2").string();

    // Applied as it stands, it is refused, pointing at rebase.
    const test::RunResult refused = Tharn({"mod", "apply", door, v2 + "/tharn.has", v2, "--dry-run"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.err.find("`tharn mod rebase` can carry the mod over"), std::string::npos) << refused.err;

    const test::RunResult rebase =
        Tharn({"mod", "rebase", door, Hash(), Game().string(), v2 + "/tharn.has", v2, "-o", "door2.thmod"});
    ASSERT_EQ(rebase.exit_status, 0) << rebase.err;
    EXPECT_EQ(rebase.out.rfind("door2.thmod: 1 entry changed, ", 0), 0u) << rebase.out;
    ASSERT_EQ(Tharn({"mod", "apply", "door2.thmod", v2 + "/tharn.has", v2, "-o", "modded", "-q"}).exit_status, 0);
    const TDEF opened = OpenedScene(Work() / "modded" / "tharn.has", "hall.def");
    ASSERT_EQ(opened.hotspots.size(), 9u);
    EXPECT_EQ(opened.hotspots[0].name, "clock");
    EXPECT_EQ(opened.hotspots[1].name, "door");
    EXPECT_EQ(opened.hotspots[1].x1, 242);
    EXPECT_EQ(opened.hotspots[2].verb, "peer");

    // A new version that moved the door elsewhere conflicts, and nothing is
    // written.
    Replace("{ 232, 36, 284, 125,", "{ 200, 36, 252, 125,")(scene);
    test::WriteFileBytes(Work() / "new.def", scene);
    ASSERT_EQ(Tharn({"hag", "replace", Hash(), Game().string(), "-o", "v3", "-q", "hall.def=new.def"}).exit_status, 0);
    const std::string v3 = (Work() / "v3").string();
    const test::RunResult conflict =
        Tharn({"mod", "rebase", door, Hash(), Game().string(), v3 + "/tharn.has", v3, "-o", "door3.thmod"});
    EXPECT_EQ(conflict.exit_status, 1);
    EXPECT_EQ(conflict.err, "tharn: hall.def: conflict: hotspot 1 \"door\": rectangle: (242, 36)-(294, 125) in " + door +
                                ", (200, 36)-(252, 125) in the new version of the game (--prefer MOD decides)\n");
    EXPECT_FALSE(fs::exists(Work() / "door3.thmod"));
}

// Mods read from strangers: a member that decodes to another size than it
// declares, and a scene that does not parse, are refused naming the mod and
// the entry, and nothing is written.
TEST_F(ModsTogetherTest, HostileModsAreRefusedNamingTheEntry) {
    const std::string door = Mod("door", "ROOMS/hall.def", Replace("{ 232, 36, 284, 125,", "{ 242, 36, 294, 125,"));
    const std::string broken = Mod("broken", "ROOMS/hall.def", Replace("hotspots {", "hotspots { {"));
    const test::RunResult check = Tharn({"mod", "check", door, broken, Hash(), Game().string()});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.err, "tharn: " + broken + ": hall.def: its scene does not parse (Error parsing hall.def.)\n");
    const test::RunResult merge = Tharn({"mod", "merge", door, broken, Hash(), Game().string(), "-o", "m.thmod"});
    EXPECT_EQ(merge.exit_status, 1);
    EXPECT_EQ(merge.err, check.err);
    EXPECT_FALSE(fs::exists(Work() / "m.thmod"));

    // The package's mod.json says its member is one byte shorter than it is.
    const Result<LoadedMod> loaded = ReadModFile(door);
    ASSERT_TRUE(loaded.Ok());
    ModPackage package = loaded.Value().package;
    package.entries[0].new_size -= 1;
    test::WriteFileBytes(Work() / "liar.thmod", ModFileBytes(package, {loaded.Value().Member(0).Value()}));
    const std::string window = Mod("window", "ROOMS/hall.def", Replace("name: \"window\"", "name: \"pane\""));
    for (const char* verb : {"check", "merge"}) {
        std::vector<std::string> arguments = {"mod", verb, "liar.thmod", window, Hash(), Game().string()};
        if (std::string(verb) == "merge") arguments.insert(arguments.end(), {"-o", "m.thmod"});
        const test::RunResult run = Tharn(arguments);
        EXPECT_EQ(run.exit_status, 1) << verb;
        EXPECT_EQ(run.err.rfind("tharn: liar.thmod: hall.def: the mod's data for it are damaged", 0), 0u) << run.err;
    }
    EXPECT_FALSE(fs::exists(Work() / "m.thmod"));
}

}  // namespace
}  // namespace tharn
