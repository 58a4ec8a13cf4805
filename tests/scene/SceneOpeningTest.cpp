// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryInput.h"
#include "scene/SceneOpening.h"

namespace tharn {
namespace {

// Checks the messages shown when a scene cannot be opened: first the mapping from ParseDEF's codes
// to text, then ReadScene's refusals for a bad header and for a missing file.
TEST(SceneOpeningTest, CodesOfParseDEFBecomeTheirBoxes) {
    EXPECT_EQ(ParseDEFMessage(0, "/s/a.def"), "");
    EXPECT_EQ(ParseDEFMessage(DEF_E_OPEN, "/s/a.def"), "Could not open /s/a.def.");
    EXPECT_EQ(ParseDEFMessage(DEF_E_PARSE, "/s/a.def"), "Error parsing /s/a.def.");
    EXPECT_EQ(ParseDEFMessage(10, "/s/a.def"), "ParseDEF returned unknown error code 0x0000000A");
    // Unknown codes print as eight uppercase hex digits of their 32-bit pattern, so -1 becomes
    // FFFFFFFF.
    EXPECT_EQ(ParseDEFMessage(-1, "x"), "ParseDEF returned unknown error code 0xFFFFFFFF");
    // The single byte E9 must come out as the four visible characters \xE9.
    EXPECT_EQ(ParseDEFMessage(DEF_E_OPEN, "/s/caf\xE9.def"), "Could not open /s/caf\\xE9.def.");
}

// The parse hands every diagnostic to the sink and is refused with the box
// naming the input as the caller shows it.
TEST(SceneOpeningTest, AFailedParseGivesItsDiagnosticsAndTheBoxNamingTheInput) {
    const std::string text = "scenefile v4_00\r\n";
    // This name differs from the one passed to ReadScene, so the message shows which of the two is
    // used.
    MemoryInput input("inner name", std::vector<std::uint8_t>(text.begin(), text.end()));
    std::vector<std::string> diagnostics;
    TDEF scene;
    const Result<void> read =
        ReadScene(input, "ROOMS.HAG:hall.def", scene, [&](std::string_view line) { diagnostics.emplace_back(line); });
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Reason(), "Error parsing ROOMS.HAG:hall.def.");
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics.front(), "'v5_00' expected, 'v4_00' found.");
}

TEST(SceneOpeningTest, AFileThatCannotBeOpenedIsRefusedWithTheCouldNotOpenBox) {
    TDEF scene;
    EXPECT_EQ(ReadScene(std::string("/nonexistent/folder/x.def"), scene).Reason(),
              "Could not open /nonexistent/folder/x.def.");
}

}  // namespace
}  // namespace tharn
