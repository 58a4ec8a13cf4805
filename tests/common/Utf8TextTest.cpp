// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/Utf8Text.h"

namespace tharn {
namespace {

struct EscapeCase {
    const char* what;
    // A std::string, not a char pointer, so that a text can hold a NUL.
    std::string text;
    bool valid;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. It prints the description in place of the raw, often invalid bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.what; }

class Utf8TextTest : public testing::TestWithParam<EscapeCase> {};

// Valid text must come back unchanged, backslashes included, so the escaped form cannot be turned
// back with certainty: a literal "\xE9" typed as four characters looks the same as an escaped
// byte.
TEST_P(Utf8TextTest, EscapesEveryByteOfNoWellFormedSequence) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    EXPECT_EQ(EscapeInvalidUtf8(c.text), c.shown);
}

// Each byte of a bad sequence is escaped on its own. C0 AF would decode to 2F, a slash in too many
// bytes; ED A0 80 to the surrogate D800; F4 90 80 80 to 110000, one past the last code point.
// Texts with a NUL need the explicit length, and "\xC3" "a" is split because the hex escape would
// otherwise take in the "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8TextTest,
    testing::Values(EscapeCase{"empty", "", true, ""},
                    EscapeCase{"ASCII with a backslash and a NUL", std::string("a\\x\0", 4), true, std::string("a\\x\0", 4)},
                    EscapeCase{"two bytes", "s\xC3\xA9jour", true, "s\xC3\xA9jour"},
                    EscapeCase{"three bytes", "\xE2\x82\xAC", true, "\xE2\x82\xAC"},
                    EscapeCase{"four bytes, the last code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
                    EscapeCase{"Windows-1252 byte", "s\xE9jour", false, "s\\xE9jour"},
                    EscapeCase{"lone continuation", "\x80", false, "\\x80"},
                    EscapeCase{"overlong slash", "\xC0\xAF", false, "\\xC0\\xAF"},
                    EscapeCase{"overlong three bytes", "\xE0\x80\xAF", false, "\\xE0\\x80\\xAF"},
                    EscapeCase{"surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
                    EscapeCase{"past U+10FFFF", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
                    EscapeCase{"cut short at the end", "ab\xE2\x82", false, "ab\\xE2\\x82"},
                    EscapeCase{"cut short before ASCII", "\xC3" "a", false, "\\xC3" "a"},
                    EscapeCase{"invalid between valid", "\xC3\xA9\xFF\xC3\xA9", false, "\xC3\xA9\\xFF\xC3\xA9"}));

// No validity flag here: the shown text has to be valid UTF-8 whatever the input was.
struct TerminalCase {
    const char* what;
    std::string text;
    std::string shown;
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.what; }

class TerminalTextTest : public testing::TestWithParam<TerminalCase> {};

// What a file's text looks like on the terminal: no byte of it can start an
// escape sequence or a line, and printing it twice changes nothing more.
TEST_P(TerminalTextTest, EscapesControlsAndInvalidBytes) {
    const TerminalCase& c = GetParam();
    EXPECT_EQ(EscapeForTerminal(c.text), c.shown);
    // Holds because a backslash is left alone: were it doubled, a second pass would change "\x1B"
    // again.
    EXPECT_EQ(EscapeForTerminal(c.shown), c.shown);
    EXPECT_TRUE(IsValidUtf8(c.shown));
}

// C1 controls are valid UTF-8, so the validity check alone would let them through. They are shown
// by code point, not byte by byte: C2 9B is 2 * 64 + 1B = 9B, hence "\x9B". C2 A0 is the first
// code point past that range and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalTextTest,
    testing::Values(
        TerminalCase{"plain text, a backslash and UTF-8", "a\\b s\xC3\xA9jour \xE2\x82\xAC", "a\\b s\xC3\xA9jour \xE2\x82\xAC"},
        TerminalCase{"an escape sequence and a forged line", "\x1B[31mRED\nfake line: replaced all",
                     "\\x1B[31mRED\\x0Afake line: replaced all"},
        TerminalCase{"NUL, tab, carriage return, DEL", std::string("a\0b\tc\rd\x7F", 8), "a\\x00b\\x09c\\x0Dd\\x7F"},
        TerminalCase{"C1 controls as their code points", "\xC2\x80 \xC2\x85 \xC2\x9B[1m \xC2\x9F",
                     "\\x80 \\x85 \\x9B[1m \\x9F"},
        TerminalCase{"the first letters past C1 stay", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
        TerminalCase{"invalid bytes as before", "s\xE9jour\xC0\xAF", "s\\xE9jour\\xC0\\xAF"}));

}  // namespace
}  // namespace tharn
