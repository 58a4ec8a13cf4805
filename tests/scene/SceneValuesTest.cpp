// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/SceneValues.h"

namespace tharn {
namespace {

// Checks how typed UTF-16 text becomes scene values: text, names, whole numbers and depth lists,
// and also the rule that ties a hotspot's two feet keys together. The text and name tests share
// this row type and walk their tables alike: a row either names a part of the expected refusal or
// gives the exact bytes expected. Numbers and depths are compared directly, with refusals seen
// through the Result's truth value and its Reason.
struct TextCase {
    std::u16string typed;
    const char* bytes;    // null: refused
    const char* reason;   // a part of the refusal's reason
};

// Accepted characters become one Windows-1252 byte each, so U+00FC gives FC and U+20AC gives 80,
// while U+0142 has no byte there and is refused. U+1F600 takes two UTF-16 units but is reported as
// one character.
TEST(SceneTextTest, TakesWindows1252AndRefusesWhatTheFileCannotHold) {
    const TextCase cases[] = {
        {u"door", "door", ""},
        {u"", "", ""},
        {u"T\u00FCr \u20AC", "T\xFCr \x80", ""},  // ü and the euro sign
        {u"\u0001x", "\x01x", ""},                 // the game's stand-in for Ä stays
        {u"two\r\nlines", "two\r\nlines", ""},
        {u"say \"hi\"", nullptr, "double quote"},
        {u"\u0142", nullptr, "U+0142"},
        {u"a\U0001F600", nullptr, "beyond U+FFFF"},
    };
    for (const TextCase& row : cases) {
        const Result<std::string> text = SceneText(row.typed);
        if (row.bytes == nullptr) {
            // ASSERT stops the test here, because the next line reads the Reason of a refusal.
            ASSERT_FALSE(text) << row.reason;
            EXPECT_NE(text.Reason().find(row.reason), std::string::npos) << text.Reason();
        } else {
            ASSERT_TRUE(text) << text.Reason();
            EXPECT_EQ(text.Value(), row.bytes);
        }
    }
}

// Outer blanks are dropped, so 12 with a blank on each side gives 12, but a blank inside is
// refused. A leading digit passes only if the whole text is a numeral: 12 is a name, 2nd is not. A
// lone minus is a valid name although SceneNumber refuses it.
TEST(SceneNameTest, AnIdentifierOrANumeral) {
    const TextCase cases[] = {
        {u"hall", "hall", ""},   {u"_r2d2", "_r2d2", ""}, {u" 12 ", "12", ""},   {u"-", "-", ""},
        {u"-40", "-40", ""},     {u"", nullptr, "empty"}, {u"2nd", nullptr, "word"}, {u"a b", nullptr, "word"},
        {u"h\u00E4ll", nullptr, "word"}, {u"\"x\"", nullptr, "word"}, {u"\u0142", nullptr, "U+0142"},
    };
    for (const TextCase& row : cases) {
        const Result<std::string> name = SceneName(row.typed);
        if (row.bytes == nullptr) {
            ASSERT_FALSE(name) << row.reason;
            EXPECT_NE(name.Reason().find(row.reason), std::string::npos) << name.Reason();
        } else {
            ASSERT_TRUE(name) << name.Reason();
            EXPECT_EQ(name.Value(), row.bytes);
        }
    }
}

// Both ends of the range are accepted and the first value beyond each is refused, so an overflow
// must not wrap around. U+0663 is a digit in Unicode but not in ASCII, and is refused like a
// leading plus.
TEST(SceneNumberTest, ThirtyTwoBitWholeNumbers) {
    EXPECT_EQ(SceneNumber(u"0").Value(), 0);
    EXPECT_EQ(SceneNumber(u" -1 ").Value(), -1);
    EXPECT_EQ(SceneNumber(u"2147483647").Value(), 2147483647);
    EXPECT_EQ(SceneNumber(u"-2147483648").Value(), INT32_MIN);
    for (const std::u16string refused : {u"2147483648", u"-2147483649", u"", u"-", u"+5", u"1.5", u"12a", u"\u0663"}) {
        const Result<std::int32_t> number = SceneNumber(refused);
        ASSERT_FALSE(number);
        EXPECT_NE(number.Reason().find("is not a whole number from -2147483648 to 2147483647"), std::string::npos);
    }
    EXPECT_EQ(SceneNumber(u"12a").Reason(), "'12a' is not a whole number from -2147483648 to 2147483647");
}

// Blank text is an empty list, yet an empty item between commas or after the last one is refused.
// Blanks around items do not matter on the way in; DepthsText writes a comma and one blank.
TEST(SceneDepthsTest, ListOfNumbersAndItsText) {
    EXPECT_EQ(SceneDepths(u"").Value(), TDepths{});
    EXPECT_EQ(SceneDepths(u"  ").Value(), TDepths{});
    EXPECT_EQ(SceneDepths(u"0, -120,160").Value(), (TDepths{0, -120, 160}));
    EXPECT_FALSE(SceneDepths(u"1,,2"));
    EXPECT_FALSE(SceneDepths(u"1, 2,"));
    // The reason quotes only the item at fault, without the blank before it.
    EXPECT_EQ(SceneDepths(u"1, x").Reason(), "'x' is not a whole number from -2147483648 to 2147483647");
    EXPECT_EQ(DepthsText({0, -120, 160}), "0, -120, 160");
    EXPECT_EQ(DepthsText({}), "");
}

// One hotspot goes through three states in order: neither key, feet_y alone, then both. Only the
// middle one is a problem, so the steps cannot be reordered.
TEST(HotspotKeepingTest, FeetYWithoutFeetXIsNamed) {
    THotspot hotspot = test::Hotspot(0, 0, 1, 1);
    EXPECT_EQ(HotspotKeepingProblem(hotspot), "");
    hotspot.feet_y = 5;
    EXPECT_NE(HotspotKeepingProblem(hotspot).find("feet_y"), std::string::npos);
    hotspot.feet_x = 3;
    EXPECT_EQ(HotspotKeepingProblem(hotspot), "");
}

}  // namespace
}  // namespace tharn
