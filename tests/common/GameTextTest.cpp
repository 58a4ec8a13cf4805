// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/GameText.h"

namespace tharn {
namespace {

// Each byte the game shows as a letter of its own, and bytes around them
// that stay Windows-1252.
struct ShownCase {
    // The byte as the game stores it.
    std::uint8_t byte;
    // One UTF-16 unit is enough, as no case lies beyond U+FFFF.
    char16_t shown;
    // The same character in UTF-8, from one byte up to three for the euro sign.
    const char* utf8;
};

// GoogleTest finds this by the argument's namespace and uses it to describe a failing case. The
// int conversion matters: a std::uint8_t would be streamed as a character, while 0x80 now prints
// as "byte 128".
void PrintTo(const ShownCase& shown, std::ostream* out) { *out << "byte " << int{shown.byte}; }

class GameTextShownTest : public testing::TestWithParam<ShownCase> {};

// The single code point and both whole-text conversions are held to the same table row, so the
// three cannot drift apart.
TEST_P(GameTextShownTest, ShowsTheLetterTheGameShows) {
    const ShownCase& shown = GetParam();
    const std::string byte(1, static_cast<char>(shown.byte));
    EXPECT_EQ(GameTextToCodePoint(shown.byte), shown.shown);
    EXPECT_EQ(GameTextToUtf16(byte), std::u16string(1, shown.shown));
    EXPECT_EQ(GameTextToUtf8(byte), shown.utf8);
}

INSTANTIATE_TEST_SUITE_P(Bytes, GameTextShownTest,
                         testing::Values(ShownCase{0x01, u'\u00C4', "\xC3\x84"},  // Ä
                                         ShownCase{0x03, u'\u00D6', "\xC3\x96"},  // Ö
                                         ShownCase{0x04, u'\u00DC', "\xC3\x9C"},  // Ü
                                         ShownCase{0x05, u'\u00DF', "\xC3\x9F"},  // ß
                                         ShownCase{0x02, u'\u0002', "\x02"},      // no stand-in
                                         ShownCase{0x06, u'\u0006', "\x06"},
                                         ShownCase{0x41, u'A', "A"},
                                         ShownCase{0x80, u'\u20AC', "\xE2\x82\xAC"},  // euro sign
                                         ShownCase{0xE9, u'\u00E9', "\xC3\xA9"}));

// Two bytes can show the same letter, and the way back has to pick one: 0x01 and 0xC4 both show Ä,
// and Ä returns as 0x01. Every other byte must return as itself, including those Windows-1252
// leaves undefined, such as 0x81.
TEST(GameTextTest, EveryByteComesBackFromItsShownTextButTheLettersOwnBytes) {
    for (int value = 0; value < 256; ++value) {
        // The explicit length keeps byte 0 as a one-character text.
        const std::string byte(1, static_cast<char>(value));
        const Result<std::string> from_utf16 = GameTextFromUtf16(GameTextToUtf16(byte));
        const Result<std::string> from_utf8 = GameTextFromUtf8(GameTextToUtf8(byte));
        ASSERT_TRUE(from_utf16.Ok()) << value << ": " << from_utf16.Reason();
        ASSERT_TRUE(from_utf8.Ok()) << value << ": " << from_utf8.Reason();
        // Windows-1252's own Ä, Ö, Ü and ß (0xC4, 0xD6, 0xDC, 0xDF) are shown
        // as those letters, which the game holds as its stand-ins.
        std::string expected = byte;
        if (value == 0xC4) expected = "\x01";
        if (value == 0xD6) expected = "\x03";
        if (value == 0xDC) expected = "\x04";
        if (value == 0xDF) expected = "\x05";
        EXPECT_EQ(from_utf16.Value(), expected) << value;
        EXPECT_EQ(from_utf8.Value(), expected) << value;
    }
}

TEST(GameTextTest, TypedLettersBecomeTheGamesBytes) {
    // The expected literals are split after \x04 and \x05 because a hex escape swallows every hex
    // digit that follows, and b and e are such digits.
    EXPECT_EQ(GameTextFromUtf16(u"\u00C4pfel, \u00D6l, \u00DCbel, Stra\u00DFe, caf\u00E9 \u20AC").Value(),
              "\x01pfel, \x03l, \x04" "bel, Stra\x05" "e, caf\xE9 \x80");
    EXPECT_EQ(GameTextFromUtf8("\xC3\x84pfel Stra\xC3\x9F" "e").Value(), "\x01pfel Stra\x05" "e");
    EXPECT_EQ(GameTextFromUtf8("").Value(), "");
}

// Each text the game cannot store, and how the refusal names it.
struct RefusedCase {
    // Both encodings hold the same text, so one reason must come out of both converters.
    std::u16string utf16;
    std::string utf8;
    const char* reason;
};

// The refusal names the offending character alone, not the text around it. A printable one is
// quoted with its number, a control character is given by number only. U+1F600 takes two UTF-16
// units and must be joined before it is named.
TEST(GameTextTest, RefusesWhatTheGameCannotStore) {
    const RefusedCase cases[] = {
        {u"ab\u0141c", "ab\xC5\x81" "c", "'\xC5\x81' (U+0141) is not a character of the game"},
        {u"\U0001F600", "\xF0\x9F\x98\x80", "'\xF0\x9F\x98\x80' (U+1F600) is not a character of the game"},
        // The game would show these as Ä and Ö.
        {u"\u0001", "\x01", "U+0001 is not a character of the game"},
        {u"x\u0003", "x\x03", "U+0003 is not a character of the game"},
    };
    for (const RefusedCase& refused : cases) {
        const Result<std::string> from_utf16 = GameTextFromUtf16(refused.utf16);
        const Result<std::string> from_utf8 = GameTextFromUtf8(refused.utf8);
        ASSERT_FALSE(from_utf16.Ok()) << refused.reason;
        ASSERT_FALSE(from_utf8.Ok()) << refused.reason;
        EXPECT_EQ(from_utf16.Reason(), refused.reason);
        EXPECT_EQ(from_utf8.Reason(), refused.reason);
    }
    EXPECT_EQ(GameTextFromUtf16(std::u16string(1, u'\xD800')).Reason(), "a lone half of a surrogate pair is no character");
    // 0xC4 opens a two-byte sequence that the text ends without completing; the reason spells the
    // byte out as a visible escape, so the message itself stays readable.
    EXPECT_EQ(GameTextFromUtf8("a\xC4").Reason(), "the text is not UTF-8: a\\xC4");
}

}  // namespace
}  // namespace tharn
