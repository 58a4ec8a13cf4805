// SPDX-License-Identifier: MIT
// The paths that messages show are written with the system's own separator
// throughout, whichever separator the user typed and however the program
// joined a folder and a name: "\" on Windows, "/" on POSIX.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

struct PathMessageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string shown;  // a part of the output, with "/" where the system's separator goes
};

void PrintTo(const PathMessageCase& run, std::ostream* out) { *out << run.name; }

class PathMessageTest : public testing::TestWithParam<PathMessageCase> {};

TEST_P(PathMessageTest, ShowsTheSystemsOwnSeparators) {
    const PathMessageCase& run = GetParam();
    test::TempDir dir;
    for (const char* sample : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG", "hall.tt"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / sample, dir / sample);
    fs::create_directories(dir / "sub" / "deeper");
    fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.def", dir / "sub" / "deeper" / "hall.def");
    const test::RunResult result = test::RunProgram("tharn", run.arguments, dir.Path());
    const std::string said = result.out + result.err;
    EXPECT_NE(said.find(test::NativePath(run.shown)), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PathMessageTest,
    testing::Values(
        PathMessageCase{"game_export_summary", {"game", "export", "tharn.has", ".", "-o", "Mein Atlas"},
                        "; atlas: Mein Atlas/index.html\n"},
        PathMessageCase{"export_outputs", {"export", "hall.tt", "-o", "ex/pngs"},
                        "hall.tt -> ex/pngs/hall.png ex/pngs/hall.json\n"},
        PathMessageCase{"missing_background", {"scene", "render", "sub/deeper/hall.def", "hall.bmp"},
                        "Could not open sub/deeper/hall.tt."},
        // Every entry fails the same way when the folder is wrong: the
        // message names the folder it looked in.
        PathMessageCase{"archive_folder", {"hag", "extract", "tharn.has", "sub/nowhere", "-C", "out"},
                        "tharn: ROOMS.HAG:hall.def: cannot open archive sub/nowhere/ROOMS.HAG: "
                        "no such file or directory\n"}),
    [](const testing::TestParamInfo<PathMessageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tharn
