// SPDX-License-Identifier: MIT
// make-samples must write exactly the files committed in samples/, so that
// the sample game can always be rebuilt from the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestSupport.h"

namespace tharn {
namespace {

const std::filesystem::path kCommittedSamples = std::filesystem::path(THARN_SOURCE_DIR) / "samples";

// The committed folder without the git settings that keep its bytes intact.
std::vector<std::string> CommittedNames() {
    std::vector<std::string> names = test::ListTree(kCommittedSamples);
    names.erase(std::remove(names.begin(), names.end(), ".gitattributes"), names.end());
    return names;
}

TEST(SamplesRegenerateTest, WritesTheCommittedFilesByteForByte) {
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("make-samples", {(dir / "out").string()}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> written = test::ListTree(dir / "out");
    EXPECT_EQ(written, CommittedNames());
    EXPECT_EQ(written, (std::vector<std::string>{"GLOBAL.HAG", "ROOMS.HAG", "hall.def", "hall.tt", "hallwalk.cod",
                                                  "tharn.has", "walker.ss"}));
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(test::ReadFileBytes(dir / "out" / name) == test::ReadFileBytes(kCommittedSamples / name))
            << "samples/" << name << " differs from what make-samples writes; run make-samples samples";
    }
}

TEST(SamplesRegenerateTest, ReportsEachFileItWritesInOrder) {
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("make-samples", {"out"}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::string expected;
    for (const char* name : {"hall.def", "hall.tt", "hallwalk.cod", "walker.ss", "tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
        expected += std::string("Wrote out/") + name + " (" +
                    std::to_string(std::filesystem::file_size(dir / "out" / name)) + " bytes)\n";
    EXPECT_EQ(run.out, expected);
}

TEST(SamplesRegenerateTest, WantsExactlyOneFolder) {
    test::TempDir dir;
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        const test::RunResult run = test::RunProgram("make-samples", arguments, dir.Path());
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Usage: make-samples <output folder>\n");
    }
    EXPECT_TRUE(test::ListTree(dir.Path()).empty());
}

TEST(SamplesRegenerateTest, AFolderThatCannotBeMadeIsACheckedFailure) {
    test::TempDir dir;
    test::WriteFileText(dir / "plain", "a file, not a folder");
    const test::RunResult run = test::RunProgram("make-samples", {"plain/out"}, dir.Path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("make-samples: plain/out: cannot create folder: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace tharn
