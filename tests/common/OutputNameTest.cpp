// SPDX-License-Identifier: MIT
// The names the platform layer lets an extraction create as they are: every
// name on POSIX; on Windows none that the system would change, take as a
// device or read as a path of its own.
#include <gtest/gtest.h>

#include <string>

#include "common/Platform.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

struct OutputNameCase {
    std::string name;
    bool allowed_on_windows;
};

class OutputNameTest : public testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputNameTest, IsRefusedOnlyWhereTheSystemWouldNotKeepIt) {
    const OutputNameCase& c = GetParam();
    const bool allowed = c.allowed_on_windows || !test::kTestsRunOnWindows;
    EXPECT_EQ(platform::CheckOutputName(c.name), allowed ? 0 : platform::kNameNotAllowed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    testing::Values(OutputNameCase{"walker.ss", true}, OutputNameCase{"CAF\xC9.DAT", true},
                    OutputNameCase{"\xD0\xB7\xD0\xB0\xD0\xBB", true}, OutputNameCase{".hidden", true},
                    // Device names, with any extension and in any case, but
                    // only as the whole stem.
                    OutputNameCase{"CON", false}, OutputNameCase{"prn.txt", false}, OutputNameCase{"Aux.a.b", false},
                    OutputNameCase{"nul", false}, OutputNameCase{"NUL .txt", false}, OutputNameCase{"COM1", false},
                    OutputNameCase{"com9.dat", false}, OutputNameCase{"LPT1", false}, OutputNameCase{"lpt9", false},
                    OutputNameCase{"COM\xC2\xB9", false}, OutputNameCase{"CONIN$", false},
                    // The superscript digits as the game's Windows-1252
                    // bytes name the same devices.
                    OutputNameCase{"COM\xB9", false}, OutputNameCase{"lpt\xB2.txt", false},
                    OutputNameCase{"LPT\xB3", false}, OutputNameCase{"lpt\xC2\xB3.txt", false},
                    OutputNameCase{"COM\xB4", true}, OutputNameCase{"COM\xB9\xB9", true},
                    OutputNameCase{"COM0", true}, OutputNameCase{"COM10", true}, OutputNameCase{"LPT", true},
                    OutputNameCase{"CONSOLE", true}, OutputNameCase{"nullable.txt", true},
                    OutputNameCase{"xCON", true},
                    // Characters Windows forbids, separators among them.
                    OutputNameCase{"a<b", false}, OutputNameCase{"a>b", false}, OutputNameCase{"C:", false},
                    OutputNameCase{"a\"b", false}, OutputNameCase{"a|b", false}, OutputNameCase{"a?b", false},
                    OutputNameCase{"a*b", false}, OutputNameCase{"a\\b", false}, OutputNameCase{"a/b", false},
                    OutputNameCase{"a\x01", false}, OutputNameCase{"a\x1F" "b", false},
                    // What the system would drop at the end.
                    OutputNameCase{"name.", false}, OutputNameCase{"name ", false}, OutputNameCase{"a. ", false},
                    OutputNameCase{"a .b", true}));

}  // namespace
}  // namespace tharn
