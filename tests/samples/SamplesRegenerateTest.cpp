// SPDX-License-Identifier: MIT
// make-samples must write exactly the files committed in samples/, so that
// the sample game can always be rebuilt from the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestSupport.h"

namespace tharn {
namespace {

// Runs make-samples in a fresh temporary folder for each run and checks what a caller can observe:
// exit status, both output streams and the files left on disk. The content tests compare its
// output with the committed folder named here, while the others pin the progress lines, the usage
// text and the failure messages. Statuses are kept apart: 0 for success or help, 64 for a wrong
// command line, 1 for a folder that cannot be made. kUsage is shared, since help prints it to
// standard output and a usage error prints it to standard error.
const std::filesystem::path kCommittedSamples = std::filesystem::path(THARN_SOURCE_DIR) / "samples";

// The committed folder without the git settings that keep its bytes intact.
std::vector<std::string> CommittedNames() {
    // The result is compared as a whole vector with the listing of the written folder, so both
    // must come from ListTree to have the same order.
    std::vector<std::string> names = test::ListTree(kCommittedSamples);
    names.erase(std::remove(names.begin(), names.end(), ".gitattributes"), names.end());
    return names;
}

TEST(SamplesRegenerateTest, WritesTheCommittedFilesByteForByte) {
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("make-samples", {(dir / "out").string()}, dir.Path());
    // Stops here on failure, with the program's own message, because the listing and comparisons
    // below need the output folder.
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> written = test::ListTree(dir / "out");
    EXPECT_EQ(written, CommittedNames());
    // The literal list guards against a file vanishing from both the program and samples/, which
    // the comparison above would accept.
    EXPECT_EQ(written, (std::vector<std::string>{"GLOBAL.HAG", "ROOMS.HAG", "hall.def", "hall.tt", "hallwalk.cod",
                                                  "tharn.has", "tower.def", "tower.tt", "walker.ss"}));
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        // EXPECT_TRUE on == rather than EXPECT_EQ keeps a mismatch from printing whole binary
        // files, some over 300000 bytes.
        EXPECT_TRUE(test::ReadFileBytes(dir / "out" / name) == test::ReadFileBytes(kCommittedSamples / name))
            << "samples/" << name << " differs from what make-samples writes; run make-samples samples";
    }
}

TEST(SamplesRegenerateTest, ReportsEachFileItWritesInOrder) {
    test::TempDir dir;
    // The folder is given relative to the working directory, so the reported paths are short and
    // the same on each run.
    const test::RunResult run = test::RunProgram("make-samples", {"out"}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The archive sizes are plain sums of their members: GLOBAL.HAG is 5140 + 351056 = 356196
    // bytes.
    EXPECT_EQ(run.out,
              "Wrote out/hall.def (1288 bytes)\n"
              "Wrote out/hall.tt (93216 bytes)\n"       // header 1056, 4 x 3 tiles of 96 x 80
              "Wrote out/hallwalk.cod (64004 bytes)\n"  // width and height 4, 320 x 200 pixels
              "Wrote out/walker.ss (5140 bytes)\n"
              "Wrote out/tower.def (964 bytes)\n"
              "Wrote out/tower.tt (351056 bytes)\n"     // header 1056, 7 x 5 tiles of 100 x 100
              "Wrote out/tharn.has (448 bytes)\n"       // count 4, 8 entries of 47, 2 archives of 34
              "Wrote out/GLOBAL.HAG (356196 bytes)\n"   // walker.ss, art/tower.tt
              "Wrote out/ROOMS.HAG (159472 bytes)\n");  // hall.def, hall.tt, hallwalk.cod, tower.def
}

const std::string kUsage =
    "Usage: make-samples [--] OUTPUT-FOLDER\n"
    "Writes the sample game (hall.def, hall.tt, hallwalk.cod, walker.ss, tower.def,\n"
    "tower.tt, tharn.has, GLOBAL.HAG and ROOMS.HAG) into OUTPUT-FOLDER, which is\n"
    "made when missing.\n";

TEST(SamplesRegenerateTest, HelpPrintsTheUsageAndWritesNothing) {
    for (const char* help : {"--help", "-h"}) {
        test::TempDir dir;
        const test::RunResult run = test::RunProgram("make-samples", {help}, dir.Path());
        EXPECT_EQ(run.exit_status, 0) << help;
        EXPECT_EQ(run.out, kUsage) << help;
        EXPECT_EQ(run.err, "") << help;
        EXPECT_TRUE(test::ListTree(dir.Path()).empty()) << help;
    }
}

struct UsageCase {
    std::vector<std::string> arguments;
    // The text between "make-samples: " and the line break; the usage must follow it.
    const char* problem;
};

// GoogleTest finds this by argument lookup when it prints a parameter; the brackets keep arguments
// apart, and an empty command line prints nothing.
void PrintTo(const UsageCase& usage, std::ostream* out) {
    for (const std::string& argument : usage.arguments) *out << "[" << argument << "]";
}

class MakeSamplesUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(MakeSamplesUsageTest, WrongCommandLinesAreUsageErrorsThatWriteNothing) {
    const UsageCase& usage = GetParam();
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("make-samples", usage.arguments, dir.Path());
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "make-samples: " + std::string(usage.problem) + "\n" + kUsage);
    EXPECT_TRUE(test::ListTree(dir.Path()).empty());
}

// "--" is not counted as a folder, and options are still recognised after one, so "out --help" is
// an error and not a request for help.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, MakeSamplesUsageTest,
    testing::Values(UsageCase{{}, "expected one output folder, got 0"},
                    UsageCase{{"a", "b"}, "expected one output folder, got 2"},
                    UsageCase{{"--"}, "expected one output folder, got 0"},
                    UsageCase{{"--verbose", "out"}, "unknown option '--verbose'"},
                    UsageCase{{"out", "-x"}, "unknown option '-x'"},
                    UsageCase{{"out", "--help"}, "--help takes no other argument"}));

TEST(SamplesRegenerateTest, AfterTwoDashesAFolderMayBeginWithADash) {
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("make-samples", {"--", "--help"}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // One file is enough here: it shows that "--help" was taken as the folder's name.
    EXPECT_EQ(test::ReadFileBytes(dir / "--help" / "hall.tt"), test::ReadFileBytes(kCommittedSamples / "hall.tt"));
}

TEST(SamplesRegenerateTest, AFolderThatCannotBeMadeIsACheckedFailure) {
    test::TempDir dir;
    test::WriteFileText(dir / "plain", "a file, not a folder");
    const test::RunResult run = test::RunProgram("make-samples", {"plain/out"}, dir.Path());
    EXPECT_EQ(run.exit_status, 1);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // system's reason after it free.
    EXPECT_EQ(run.err.rfind("make-samples: plain/out: cannot create folder: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace tharn
