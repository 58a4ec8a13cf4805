// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/Windows1252.h"

namespace tharn {
namespace {

// Decodes single bytes and then a whole text from Windows-1252, and compares the code point,
// UTF-16 and UTF-8 results with fixed values. The three functions are checked against the same
// row, so they cannot drift apart for the bytes listed.
struct DecodeCase {
    std::uint8_t byte;
    char16_t code_point;
    const char* utf8;
};

// The conversion to int prints a number; a std::uint8_t would be streamed as a character.
void PrintTo(const DecodeCase& decode, std::ostream* out) { *out << "byte " << int{decode.byte}; }

class Windows1252Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(Windows1252Test, DecodesOneByteToOneCharacter) {
    const DecodeCase& decode = GetParam();
    const std::string byte(1, static_cast<char>(decode.byte));
    EXPECT_EQ(Windows1252ToCodePoint(decode.byte), decode.code_point);
    // One byte gives exactly one UTF-16 unit, with no surrogate pairs.
    EXPECT_EQ(Windows1252ToUtf16(byte), std::u16string(1, decode.code_point));
    EXPECT_EQ(Windows1252ToUtf8(byte), decode.utf8);
}

// The rows cover the edges of the ranges. Bytes up to 0x7F stay one UTF-8 byte, and those from
// 0xA0 keep their value as code point and take two. Between them, 0x80 becomes U+20AC in three
// bytes, while undefined ones such as 0x81 keep their value.
INSTANTIATE_TEST_SUITE_P(CodePage, Windows1252Test,
                         testing::Values(DecodeCase{0x41, u'A', "A"},
                                         DecodeCase{0x01, u'\u0001', "\x01"},
                                         DecodeCase{0x7F, u'\u007F', "\x7F"},
                                         DecodeCase{0x80, u'\u20AC', "\xE2\x82\xAC"},   // euro sign
                                         DecodeCase{0x81, u'\u0081', "\xC2\x81"},       // undefined: C1 control
                                         DecodeCase{0x8A, u'\u0160', "\xC5\xA0"},       // S with caron
                                         DecodeCase{0x8D, u'\u008D', "\xC2\x8D"},
                                         DecodeCase{0x8F, u'\u008F', "\xC2\x8F"},
                                         DecodeCase{0x90, u'\u0090', "\xC2\x90"},
                                         DecodeCase{0x93, u'\u201C', "\xE2\x80\x9C"},   // left double quote
                                         DecodeCase{0x99, u'\u2122', "\xE2\x84\xA2"},   // trade mark
                                         DecodeCase{0x9D, u'\u009D', "\xC2\x9D"},
                                         DecodeCase{0x9F, u'\u0178', "\xC5\xB8"},       // Y with diaeresis
                                         DecodeCase{0xA0, u'\u00A0', "\xC2\xA0"},
                                         DecodeCase{0xC4, u'\u00C4', "\xC3\x84"},       // A with diaeresis
                                         DecodeCase{0xDF, u'\u00DF', "\xC3\x9F"},       // sharp s
                                         DecodeCase{0xFF, u'\u00FF', "\xC3\xBF"}));

TEST(Windows1252TextTest, DecodesWholeTextsIncludingNulBytes) {
    // The explicit lengths keep the NUL and what follows it. The five bytes become 1 + 2 + 1 + 1 +
    // 3 = 8 in UTF-8, but stay five units in UTF-16.
    const std::string text("T\xFCr\0\x85", 5);
    EXPECT_EQ(Windows1252ToUtf8(text), std::string("T\xC3\xBCr\0\xE2\x80\xA6", 8));
    EXPECT_EQ(Windows1252ToUtf16(text), std::u16string(u"T\u00FCr\u0000\u2026", 5));
    EXPECT_EQ(Windows1252ToUtf8(""), "");
}

}  // namespace
}  // namespace tharn
