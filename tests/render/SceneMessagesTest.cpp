// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "render/SceneMessages.h"
#include "render/TTLoader.h"

namespace tharn {
namespace {

TEST(SceneMessagesTest, CodesOfLoadTTBecomeTheirBoxes) {
    EXPECT_EQ(LoadTTMessage(0, "/s/a.tt"), "");
    EXPECT_EQ(LoadTTMessage(TT_E_OPEN, "/s/.tt"), "Could not open /s/.tt.");
    EXPECT_EQ(LoadTTMessage(TT_E_FORMAT, "/s/a.tt"), "/s/a.tt is not a valid TT file.");
    EXPECT_EQ(LoadTTMessage(TT_E_READ, "/s/a.tt"), "Error loading /s/a.tt.");
    // The cast is needed because the code has its top bit set and is negative as a signed value;
    // the message still shows its eight hex digits.
    EXPECT_EQ(LoadTTMessage(static_cast<std::int32_t>(0x80020004u), "x"),
              "LoadTT returned unknown error code 0x80020004");
    // The path holds a %s of its own, which must stay as it is and not be filled in again.
    EXPECT_EQ(FillIn(kCouldNotWriteText, "/o/%s.def"), "Could not write to file /o/%s.def.");
}

TEST(SceneMessagesTest, NamesThatAreNoUtf8AreShownWithTheirBytesEscaped) {
    // The byte 0xFF cannot occur in UTF-8, so it is spelled out as four characters, while the real
    // backslash is not doubled.
    EXPECT_EQ(LoadTTMessage(TT_E_FORMAT, "/s\xFF/a\\b.tt"), "/s\\xFF/a\\b.tt is not a valid TT file.");
    EXPECT_EQ(LoadTTMessage(TT_E_OPEN, "/s/s\xC3\xA9jour.tt"), "Could not open /s/s\xC3\xA9jour.tt.");
}

}  // namespace
}  // namespace tharn
