// SPDX-License-Identifier: MIT
// What tharn's commands print about their work: counts in the singular for
// one, and nothing but errors with -q, --quiet, which means the same in
// every command that prints more than its errors. Each test works in a
// temporary folder laid out as
//   game/  a copy of the sample game (tharn.has and its archives)
//   work/  the current folder of the runs
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

class CommandOutputTest : public testing::Test {
protected:
    CommandOutputTest() {
        fs::create_directory(dir_ / "game");
        fs::create_directory(dir_ / "work");
        for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG", "hall.tt"})
            fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, (name == std::string("hall.tt") ? Work() : Game()) / name);
    }
    fs::path Game() const { return dir_ / "game"; }
    fs::path Work() const { return dir_ / "work"; }
    std::string Hash() const { return (Game() / "tharn.has").string(); }

    test::RunResult Tharn(const std::vector<std::string>& arguments) { return test::RunProgram("tharn", arguments, Work()); }

    // A scene of the game changed by one line, laid out as extract lays it.
    void ChangeHallScene() {
        ASSERT_EQ(Tharn({"hag", "extract", Hash(), Game().string(), "-C", "changed", "-q", "hall.def"}).exit_status, 0);
        std::ofstream(Work() / "changed/ROOMS/hall.def", std::ios::app) << "\n";
    }

    test::TempDir dir_;
};

// The whole cycle, once quiet: each command does its work and says nothing.
TEST_F(CommandOutputTest, EveryCommandThatPrintsIsSilentWithQ) {
    ChangeHallScene();
    test::WriteFileText(Work() / "new.def", "scenefile v5_00\n");
    const std::string game = Game().string();
    const std::vector<std::vector<std::string>> runs = {
        {"hag", "extract", Hash(), game, "-C", "all", "-q"},
        {"hag", "replace", Hash(), game, "-o", "v2", "--quiet", "hall.def=new.def"},
        {"export", "hall.tt", "-o", "png", "-q"},
        {"import", "png/hall.json", "-o", "back", "-q"},
        {"game", "export", Hash(), game, "-o", "atlas", "-q"},
        {"mod", "make", Hash(), game, "changed", "-o", "hall.thmod", "-q"},
        {"mod", "apply", "hall.thmod", Hash(), game, "--dry-run", "-q"},
        {"mod", "apply", "hall.thmod", Hash(), game, "--in-place", "-q"},
        {"mod", "revert", "hall.thmod", Hash(), game, "--in-place", "--quiet"},
    };
    for (const std::vector<std::string>& run_words : runs) {
        const test::RunResult run = Tharn(run_words);
        EXPECT_EQ(run.exit_status, 0) << run_words[0] << " " << run_words[1] << ": " << run.err;
        EXPECT_EQ(run.out, "") << run_words[0] << " " << run_words[1];
        EXPECT_EQ(run.err, "") << run_words[0] << " " << run_words[1];
    }
    EXPECT_TRUE(fs::exists(Work() / "all/ROOMS/hall.tt"));
    EXPECT_TRUE(fs::exists(Work() / "v2/tharn.has"));
    EXPECT_TRUE(fs::exists(Work() / "back/hall.tt"));
    EXPECT_TRUE(fs::exists(Work() / "atlas/index.html"));
    EXPECT_TRUE(fs::exists(Work() / "hall.thmod"));
    // Reverted: the game is the sample again.
    EXPECT_EQ(test::ReadFileBytes(Game() / "tharn.has"), test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/tharn.has"));
}

// One of a thing is one thing: "1 file extracted", "1 entry changed".
TEST_F(CommandOutputTest, OneOfAThingIsSingular) {
    ChangeHallScene();
    const test::RunResult extracted = Tharn({"hag", "extract", Hash(), Game().string(), "-C", "one", "hall.def"});
    EXPECT_EQ(extracted.out, "1 file extracted\n");
    const test::RunResult made = Tharn({"mod", "make", Hash(), Game().string(), "changed", "-o", "hall.thmod"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    EXPECT_EQ(made.out, "hall.thmod: 1 entry changed, " + std::to_string(fs::file_size(Work() / "hall.thmod")) + " bytes\n");
    const test::RunResult info = Tharn({"mod", "info", "hall.thmod"});
    EXPECT_NE(("\n" + info.out).find("\n1 entry:\n"), std::string::npos) << info.out;
    test::WriteFileText(Work() / "one.def", "x");
    const test::RunResult replaced = Tharn({"hag", "replace", Hash(), Game().string(), "-o", "v2", "hall.def=one.def"});
    EXPECT_EQ(replaced.exit_status, 0) << replaced.err;
    EXPECT_EQ(replaced.out.rfind("replaced hall.def in ROOMS.HAG: ", 0), 0u) << replaced.out;
    EXPECT_NE(replaced.out.find(" -> 1 byte at "), std::string::npos) << replaced.out;
}

}  // namespace
}  // namespace tharn
