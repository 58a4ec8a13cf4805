// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryInput.h"
#include "scene/DEFScanner.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// What one call of ScanToken gives.
struct Step {
    // False covers both the end of the input and an illegal byte; only kind and scanner_error tell
    // them apart.
    bool ok;
    TTokenKind kind;
    // The text stays readable after a failed call: "12ab" fails with "12" here.
    std::string text;
    // Separates the normal end from a string left open at the end, since both give false with
    // tkEndOfInput.
    bool scanner_error = false;  // the call wrote "Scanner error."
};

struct ScanCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A std::string and not a char pointer, so that a case can hold a NUL byte; such a case must
    // give its length.
    std::string input;
    std::vector<Step> steps;  // the calls in order; the last is always checked to be the end
};

// Must stand before kScanCases, which copies it: objects at namespace scope are initialised in the
// order they are defined within a file.
const Step kEnd{false, tkEndOfInput, ""};

// Lets a failure print the case's name in place of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ScanCase& scan_case) { return out << scan_case.name; }

class ScanTokenTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTokenTest, GivesTheTokensInOrder) {
    const ScanCase& scan_case = GetParam();
    MemoryInput input("case", test::ToBytes(scan_case.input));
    std::vector<std::string> lines;
    DEFScanner scanner(input, [&](std::string_view line) { lines.emplace_back(line); });
    for (std::size_t index = 0; index < scan_case.steps.size(); ++index) {
        const Step& step = scan_case.steps[index];
        // The count before the call ties a diagnostic to the very call that wrote it; a total at
        // the end would not show one written too early or too late.
        std::size_t lines_before = lines.size();
        SCOPED_TRACE("call " + std::to_string(index + 1));
        EXPECT_EQ(scanner.ScanToken(), step.ok);
        EXPECT_EQ(scanner.Kind(), step.kind);
        EXPECT_EQ(scanner.Text(), step.text);
        EXPECT_EQ(lines.size() - lines_before, step.scanner_error ? 1u : 0u);
    }
    // The loop above only counts the lines, so their wording is checked here.
    for (const std::string& line : lines) EXPECT_EQ(line, "Scanner error.");
}

// The cases fix who consumes an illegal byte. After a numeral the same call consumes it and fails:
// "12ab" gives a failed "12", then "b", and "1-2" gives a failed "1", then "2" and not "-2". After
// an identifier the byte is left for the next call: "abc;def" gives a good "abc", a failure with
// tkNone, then "def". A minus after an identifier starts a numeral, so "a-1" gives "a" and "-1".
// The end of the input completes an identifier or a numeral, but makes an open string fail.
const ScanCase kScanCases[] = {
    {"EmptyInputIsTheNormalEnd", "", {kEnd, kEnd}},
    {"HeaderWords",
     "scenefile v5_00\r\n",
     {{true, tkIdentifier, "scenefile"}, {true, tkIdentifier, "v5_00"}, kEnd}},
    {"PunctuationAndNumeralsWithoutBlanks",
     "(12,-3)",
     {{true, tkOpenParen, "("},
      {true, tkNumeral, "12"},
      {true, tkComma, ","},
      {true, tkNumeral, "-3"},
      {true, tkCloseParen, ")"},
      kEnd}},
    {"EveryOneByteToken",
     ":(){},",
     {{true, tkColon, ":"},
      {true, tkOpenParen, "("},
      {true, tkCloseParen, ")"},
      {true, tkOpenBrace, "{"},
      {true, tkCloseBrace, "}"},
      {true, tkComma, ","},
      kEnd}},
    {"IdentifierEndsAtMinus", "a-1 ", {{true, tkIdentifier, "a"}, {true, tkNumeral, "-1"}, kEnd}},
    {"IdentifierEndsAtColon", "name:", {{true, tkIdentifier, "name"}, {true, tkColon, ":"}, kEnd}},
    {"LettersDigitsUnderscoresMakeOneIdentifier",
     "_a9_Z0 v5_00",
     {{true, tkIdentifier, "_a9_Z0"}, {true, tkIdentifier, "v5_00"}, kEnd}},
    {"CaseIsKept", "Scene SCENE", {{true, tkIdentifier, "Scene"}, {true, tkIdentifier, "SCENE"}, kEnd}},
    {"LoneMinusIsANumeral", "- ", {{true, tkNumeral, "-"}, kEnd}},
    {"WhiteSpaceAfterNumeralIsConsumed",
     "7\t8\n9\r10 ",
     {{true, tkNumeral, "7"}, {true, tkNumeral, "8"}, {true, tkNumeral, "9"}, {true, tkNumeral, "10"}, kEnd}},
    {"EveryDelimiterEndsANumeral",
     "1:2(3)4{5}6,7\"s\"",
     {{true, tkNumeral, "1"},
      {true, tkColon, ":"},
      {true, tkNumeral, "2"},
      {true, tkOpenParen, "("},
      {true, tkNumeral, "3"},
      {true, tkCloseParen, ")"},
      {true, tkNumeral, "4"},
      {true, tkOpenBrace, "{"},
      {true, tkNumeral, "5"},
      {true, tkCloseBrace, "}"},
      {true, tkNumeral, "6"},
      {true, tkComma, ","},
      {true, tkNumeral, "7"},
      {true, tkString, "s"},
      kEnd}},
    {"MinusInsideNumeralIsIllegal",
     "1-2 ",
     {{false, tkNumeral, "1", true}, {true, tkNumeral, "2"}, kEnd}},
    {"LetterAfterDigitsIsIllegalAndConsumed",
     "12ab ",
     {{false, tkNumeral, "12", true}, {true, tkIdentifier, "b"}, kEnd}},
    {"DecimalPointAndPlusAreIllegal",
     "1.5 +4 ",
     {{false, tkNumeral, "1", true},
      {true, tkNumeral, "5"},
      {false, tkNone, "", true},
      {true, tkNumeral, "4"},
      kEnd}},
    {"HighByteAfterNumeralIsIllegal", "1\xC4 ", {{false, tkNumeral, "1", true}, kEnd}},
    {"IllegalByteAfterIdentifierIsReadByTheNextCall",
     "abc;def",
     {{true, tkIdentifier, "abc"}, {false, tkNone, "", true}, {true, tkIdentifier, "def"}, kEnd}},
    {"VerticalTabFormFeedNulAndHighBytesAreIllegal",
     std::string("\v\f\0\xC4\x7F", 5),
     {{false, tkNone, "", true},
      {false, tkNone, "", true},
      {false, tkNone, "", true},
      {false, tkNone, "", true},
      {false, tkNone, "", true},
      kEnd}},
    {"EmptyString", "\"\"", {{true, tkString, ""}, kEnd}},
    {"StringHoldsAnyByteButTheQuote",
     "\"a b\r\n\t:{\xC4\x01\" x",
     {{true, tkString, "a b\r\n\t:{\xC4\x01"}, {true, tkIdentifier, "x"}, kEnd}},
    {"NumeralFollowedByQuoteOpensAString", "5\"x\"", {{true, tkNumeral, "5"}, {true, tkString, "x"}, kEnd}},
    {"StringOpenAtTheEnd", "\"abc", {{false, tkEndOfInput, "abc", true}, kEnd}},
    {"EmptyStringOpenAtTheEnd", "x \"", {{true, tkIdentifier, "x"}, {false, tkEndOfInput, "", true}, kEnd}},
    // A token cut off by the end keeps the kind of the token being read.
    {"IdentifierCutOffByTheEnd", "v5_00", {{true, tkIdentifier, "v5_00"}, kEnd}},
    {"NumeralCutOffByTheEnd", "-12", {{true, tkNumeral, "-12"}, kEnd}},
    {"LoneMinusCutOffByTheEnd", "-", {{true, tkNumeral, "-"}, kEnd}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScanTokenTest, testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The push-back byte and the input's buffer refills must not lose or repeat
// a byte where a token crosses the buffer's end.
TEST(DEFScannerTest, TokensAcrossTheInputBufferKeepEveryByte) {
    // The long tokens fill bytes 0 to 69999 (identifier), 70001 to 135535 (numeral) and 135538 to
    // 205537 (string contents), with one-byte tokens between them, so a byte lost or repeated at a
    // refill shows in a text, a size or the next kind.
    std::string identifier(70000, 'a');
    std::string numeral(65535, '7');
    std::string text = identifier + ":" + numeral + "(\"" + std::string(70000, 's') + "\"";
    MemoryInput input("long", test::ToBytes(text));
    DEFScanner scanner(input, {});
    // ASSERT from here on, because one failed call would shift all the checks after it.
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Text(), identifier);
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Kind(), tkColon);
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Text(), numeral);
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Kind(), tkOpenParen);
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Text().size(), 70000u);
    // The closing quote is the last byte, so the string is complete and this call finds the normal
    // end.
    EXPECT_FALSE(scanner.ScanToken());
    EXPECT_EQ(scanner.Kind(), tkEndOfInput);
}

// Every token of the tail meets the end of the scanner's window at one of
// the paddings: none may lose, repeat or misjudge a byte there.
TEST(DEFScannerTest, TokensMeetingTheWindowEndScanAsAnywhereElse) {
    // The 17 bytes hold tokens that end at a delimiter, at a blank, at an illegal byte and at the
    // end of the input.
    const std::string tail = "abc:12 \"xy\"-5;q 7";
    // The ';' is consumed by the call that reads "-5" and makes it fail, so the next call gives
    // "q" with no step for the ';' itself.
    const std::vector<Step> expected = {
        {true, tkIdentifier, "abc"}, {true, tkColon, ":"},      {true, tkNumeral, "12"},
        {true, tkString, "xy"},      {false, tkNumeral, "-5", true}, {true, tkIdentifier, "q"},
        {true, tkNumeral, "7"},      kEnd,
    };
    // Twenty paddings: at the first the whole text ends one byte short of kWindowSize, at the last
    // the tail starts one byte beyond it. The subtraction is unsigned, so kWindowSize must be at
    // least 18.
    for (std::size_t pad = DEFScanner::kWindowSize - tail.size() - 1; pad <= DEFScanner::kWindowSize + 1; ++pad) {
        SCOPED_TRACE("padding " + std::to_string(pad));
        // Leading blanks give no token, so the expected steps are the same for each padding.
        MemoryInput input("pad", test::ToBytes(std::string(pad, ' ') + tail));
        std::size_t errors = 0;
        DEFScanner scanner(input, [&](std::string_view) { ++errors; });
        for (const Step& step : expected) {
            std::size_t errors_before = errors;
            // A failed ASSERT leaves the whole test, not just this padding; the trace names the
            // padding it stopped at.
            ASSERT_EQ(scanner.ScanToken(), step.ok);
            ASSERT_EQ(scanner.Kind(), step.kind);
            ASSERT_EQ(scanner.Text(), step.text);
            ASSERT_EQ(errors - errors_before, step.scanner_error ? 1u : 0u);
        }
    }
}

// Without a sink the diagnostics are dropped; the tokens are the same.
TEST(DEFScannerTest, NoSinkDropsTheDiagnostics) {
    // The ';' comes first so that the scanner has a diagnostic to give while its sink is empty.
    MemoryInput input("case", test::ToBytes(";x"));
    DEFScanner scanner(input, {});
    EXPECT_FALSE(scanner.ScanToken());
    EXPECT_EQ(scanner.Kind(), tkNone);
    ASSERT_TRUE(scanner.ScanToken());
    EXPECT_EQ(scanner.Text(), "x");
}

}  // namespace
}  // namespace tharn
