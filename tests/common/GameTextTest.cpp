// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "common/GameText.h"

namespace tharn {
namespace {

TEST(GameTextTest, ShowsTheFourStandInsAsTheirLetters) {
    EXPECT_EQ(GameTextToUtf8("\x01pfel \x03l \x04" "ber Stra\x05" "e"), "Äpfel Öl Über Straße");
}

TEST(GameTextTest, ShowsEveryOtherByteAsWindows1252) {
    EXPECT_EQ(GameTextToUtf8("\x02\xC4\xE4\x80\x81 door"), "\x02Ää€\xC2\x81 door");
}

TEST(GameTextTest, WritesTypedLettersAsTheGamesBytes) {
    const Result<std::string> stored = GameTextFromUtf8("Äpfel Öl Über Straße, ä€");
    ASSERT_TRUE(stored.Ok()) << stored.Reason();
    EXPECT_EQ(stored.Value(), "\x01pfel \x03l \x04" "ber Stra\x05" "e, \xE4\x80");
}

TEST(GameTextTest, EveryStoredByteComesBackAsItWas) {
    // Except the code page's own Ä, Ö, Ü and ß, which the game would not show
    // as letters: typed, they become the stand-ins.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        const Result<std::string> back = GameTextFromUtf8(GameTextToUtf8(text));
        ASSERT_TRUE(back.Ok()) << byte;
        const bool letter = byte == 0xC4 || byte == 0xD6 || byte == 0xDC || byte == 0xDF;
        if (!letter) {
            EXPECT_EQ(back.Value(), text) << byte;
        }
    }
}

struct RefusedCase {
    const char* text;
    const char* reason;
};

class GameTextRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(GameTextRefusalTest, NamesTheCharacterTheGameCannotStore) {
    const Result<std::string> stored = GameTextFromUtf8(GetParam().text);
    ASSERT_FALSE(stored.Ok());
    EXPECT_EQ(stored.Reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GameTextRefusalTest,
    testing::Values(RefusedCase{"door \xCE\xA9", "'\xCE\xA9' (U+03A9) is not a character of the game"},
                    RefusedCase{"\xF0\x9F\x9A\xAA", "'\xF0\x9F\x9A\xAA' (U+1F6AA) is not a character of the game"},
                    RefusedCase{"a\xFFz", "'a\\xFFz' is not UTF-8 text"}));

}  // namespace
}  // namespace tharn
