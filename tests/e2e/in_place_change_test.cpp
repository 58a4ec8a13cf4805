// SPDX-License-Identifier: MIT
// The in-place commands (hag replace, mod apply, mod revert) around their
// switch of the hash file: a game another run holds is refused with the
// lock's line, two archive numbers of one file share its end, a linked hash
// file keeps its link and its target gets the change, and a failure after the
// switch is a warning of a run that succeeded.
#include <filesystem>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

#include "common/GameLock.h"
#include "formats/HashWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class InPlaceChangeTest : public testing::Test {
protected:
    InPlaceChangeTest() {
        fs::create_directory(dir_ / "game");
        for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
            fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, dir_ / "game" / name);
        test::WriteFileText(dir_ / "new.def", "a changed hall\r\n");
    }
    fs::path Game() const { return dir_ / "game"; }
    std::string Hash() const { return (Game() / "tharn.has").string(); }
    test::RunResult Tharn(const std::vector<std::string>& arguments) const {
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    std::vector<std::string> Replace(const std::string& hash) const {
        return {"hag", "replace", hash, Game().string(), "--in-place", "hall.def=" + (dir_ / "new.def").string()};
    }
    // A mod of hall.def, made against the game as it is now.
    std::string MakeMod() const {
        const fs::path changed = dir_ / "changed/ROOMS/hall.def";
        fs::create_directories(changed.parent_path());
        fs::copy_file(dir_ / "new.def", changed);
        const std::string mod = (dir_ / "hall.thmod").string();
        const test::RunResult made =
            Tharn({"mod", "make", Hash(), Game().string(), (dir_ / "changed").string(), "-o", mod, "-q"});
        EXPECT_EQ(made.exit_status, 0) << made.err;
        return mod;
    }
    // What hag extract gives for the entry, through the hash file at hash.
    std::string Extracted(const std::string& hash, const std::string& tree_path) const {
        const fs::path into = dir_ / "extracted";
        fs::remove_all(into);
        const test::RunResult run = Tharn({"hag", "extract", hash, Game().string(), "-C", into.string(), "-q"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const Bytes bytes = test::ReadFileBytes(into / tree_path);
        return std::string(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
};

TEST_F(InPlaceChangeTest, EveryInPlaceCommandRefusesAGameAnotherRunIsChanging) {
    const std::string mod = MakeMod();
    const Bytes hash_before = test::ReadFileBytes(Hash());
    const Bytes rooms_before = test::ReadFileBytes(Game() / "ROOMS.HAG");
    const std::vector<std::vector<std::string>> commands = {
        Replace(Hash()),
        {"mod", "apply", mod, Hash(), Game().string(), "--in-place"},
        {"mod", "revert", mod, Hash(), Game().string(), "--in-place"},
        {"hag", "compact", Hash(), Game().string(), "--in-place"},
    };
    GameLock held = GameLock::Take(Hash());
    // Together, so that the test waits for one wait only.
    std::vector<test::RunResult> results(commands.size());
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < commands.size(); ++i)
        runs.emplace_back([&, i] { results[i] = Tharn(commands[i]); });
    for (std::thread& run : runs) run.join();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i][0] + " " + commands[i][1]);
        EXPECT_EQ(results[i].exit_status, 1);
        EXPECT_EQ(results[i].out, "");
        EXPECT_EQ(results[i].err, "tharn: " + Hash() + ": another program is changing this game\n");
    }
    EXPECT_EQ(test::ReadFileBytes(Hash()), hash_before);
    EXPECT_EQ(test::ReadFileBytes(Game() / "ROOMS.HAG"), rooms_before);
    // A dry run only reads: it goes on while the game is held.
    const test::RunResult dry = Tharn({"mod", "apply", mod, Hash(), Game().string(), "--in-place", "--dry-run"});
    EXPECT_EQ(dry.exit_status, 0) << dry.err;
}

// Two archive records that differ in letter case only: the lookup finds one
// file for both numbers.
class TwoNamesOfOneArchiveTest : public testing::Test {
protected:
    TwoNamesOfOneArchiveTest() {
        HagCatalogue set;
        set.AddArchive(0, "ROOMS.DAT");
        set.AddArchive(1, "rooms.dat");
        set.AddFile(0, "a.txt", test::ToBytes("A-DATA"));
        set.AddFile(1, "b.txt", test::ToBytes("A-DATA"));  // the same bytes of the same file
        fs::create_directories(dir_ / "game");
        test::WriteFileBytes(dir_ / "game/t.has", set.HashFileBytes());
        test::WriteFileBytes(dir_ / "game/ROOMS.HAG", set.Archives().front().Bytes);
        test::WriteFileText(dir_ / "na.txt", "na");
        test::WriteFileText(dir_ / "nb.txt", "nbb");
    }
    test::RunResult Replace(const std::vector<std::string>& target) const {
        std::vector<std::string> arguments = {"hag", "replace", (dir_ / "game/t.has").string(), (dir_ / "game").string()};
        arguments.insert(arguments.end(), target.begin(), target.end());
        arguments.push_back("a.txt=" + (dir_ / "na.txt").string());
        arguments.push_back("b.txt=" + (dir_ / "nb.txt").string());
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    test::TempDir dir_;
};

TEST_F(TwoNamesOfOneArchiveTest, InPlaceBothNumbersAppendAtTheFilesOneEnd) {
    const test::RunResult run = Replace({"--in-place"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out,
              "replaced a.txt in ROOMS.HAG: 6 -> 2 bytes at 6\n"
              "replaced b.txt in rooms.HAG: 6 -> 3 bytes at 8\n");
    EXPECT_EQ(test::ReadFileBytes(dir_ / "game/ROOMS.HAG"), test::ToBytes("A-DATAnanbb"));
}

TEST_F(TwoNamesOfOneArchiveTest, ToAFolderTheSetIsRefusedAndNothingIsLeftThere) {
    const Bytes hash_before = test::ReadFileBytes(dir_ / "game/t.has");
    const test::RunResult run = Replace({"-o", (dir_ / "out").string()});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "tharn: rooms.HAG: is the file of archive ROOMS.HAG too; a set that names one file twice can only be "
              "changed --in-place\n");
    EXPECT_EQ(test::ListTree(dir_ / "out"), std::vector<std::string>{});
    EXPECT_EQ(test::ReadFileBytes(dir_ / "game/t.has"), hash_before);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "game/ROOMS.HAG"), test::ToBytes("A-DATA"));
}

TEST_F(InPlaceChangeTest, ALinkedHashFileStaysALinkAndItsTargetGetsTheChange) {
    THARN_POSIX_ONLY("symbolic links");
    fs::create_directory(dir_ / "real");
    fs::rename(Game() / "tharn.has", dir_ / "real/tharn.has");
    fs::create_symlink("../real/tharn.has", Game() / "tharn.has");
    const std::string mod = MakeMod();
    const std::string old_hall = Extracted(Hash(), "ROOMS/hall.def");
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "mod apply" : "mod revert");
        const test::RunResult run =
            Tharn({"mod", apply ? "apply" : "revert", mod, Hash(), Game().string(), "--in-place", "-q"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(Game() / "tharn.has"));
        EXPECT_EQ(Extracted((dir_ / "real/tharn.has").string(), "ROOMS/hall.def"), apply ? "a changed hall\r\n" : old_hall);
    }
    const test::RunResult replaced = Tharn(Replace(Hash()));
    ASSERT_EQ(replaced.exit_status, 0) << replaced.err;
    EXPECT_TRUE(fs::is_symlink(Game() / "tharn.has"));
    EXPECT_EQ(Extracted((dir_ / "real/tharn.has").string(), "ROOMS/hall.def"), "a changed hall\r\n");
    // No temporary beside the link or the target.
    EXPECT_EQ(test::ListTree(dir_ / "real"), std::vector<std::string>{"tharn.has"});
}

TEST_F(InPlaceChangeTest, AFolderThatCannotBeFlushedAfterTheSwitchIsAWarningOfARunThatSucceeded) {
    THARN_POSIX_ONLY("permission bits that keep a reader out");
    if (test::RunsAsRoot()) GTEST_SKIP() << "permissions do not keep root out";
    // The hash file's folder may be written but not read, so the flush of
    // its entries after the rename fails.
    const fs::path folder = dir_ / "hash";
    fs::create_directory(folder);
    fs::rename(Game() / "tharn.has", folder / "tharn.has");
    const std::string hash = (folder / "tharn.has").string();
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    const test::RunResult run = Tharn(Replace(hash));
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "replaced hall.def in ROOMS.HAG: 1288 -> 16 bytes at 159472\n");
    EXPECT_EQ(run.err, "tharn: " + folder.string() +
                           ": the change is made, but the folder was not flushed to disk: permission denied\n");
    EXPECT_EQ(Extracted(hash, "ROOMS/hall.def"), "a changed hall\r\n");
}

}  // namespace
}  // namespace tharn
