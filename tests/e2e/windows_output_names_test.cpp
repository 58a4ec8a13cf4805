// SPDX-License-Identifier: MIT
// Output names a user types that Windows would take for a device or change
// as it writes ("COM1.bmp" is the serial port, "out.png " becomes
// "out.png"): refused there before anything is written; POSIX writes them
// as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

struct OutputNameCase {
    const char* label;
    std::string name;
};

class NamedOutputTest : public testing::TestWithParam<OutputNameCase> {};

TEST_P(NamedOutputTest, IsRefusedOnWindowsAndWrittenOnPosix) {
    const std::string& name = GetParam().name;
    test::TempDir dir;
    for (const char* sample : {"hall.def", "hall.tt"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / sample, dir / sample);
    const test::RunResult result = test::RunProgram("tharn", {"scene", "render", "hall.def", name}, dir.Path());
    if (test::kTestsRunOnWindows) {
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("cannot create file: name not allowed on this system"), std::string::npos) << result.err;
        // Nothing landed under a name the system made of it.
        EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"hall.def", "hall.tt"}));
    } else {
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_TRUE(fs::is_regular_file(dir / name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedOutputTest,
    testing::Values(OutputNameCase{"SerialPort", "COM1.bmp"}, OutputNameCase{"PrinterLowerCase", "lpt1.png"},
                    OutputNameCase{"Console", "con.bmp"}, OutputNameCase{"TrailingSpace", "out .png "},
                    OutputNameCase{"TrailingDot", "hall.bmp."}),
    [](const testing::TestParamInfo<OutputNameCase>& info) { return std::string(info.param.label); });

TEST(NamedOutputTest, NamesLikeDevicesButNotDevicesAreWritten) {
    test::TempDir dir;
    for (const char* sample : {"hall.def", "hall.tt"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / sample, dir / sample);
    for (const char* name : {"COM10.bmp", "console.bmp", "a .png"}) {
        const test::RunResult result = test::RunProgram("tharn", {"scene", "render", "hall.def", name}, dir.Path());
        EXPECT_EQ(result.exit_status, 0) << name << ": " << result.err;
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
    }
}

}  // namespace
}  // namespace tharn
