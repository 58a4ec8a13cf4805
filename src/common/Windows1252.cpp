// SPDX-License-Identifier: MIT
#include "common/Windows1252.h"

#include <array>

#include "common/Utf8Text.h"

namespace tharn {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals ISO 8859-1, whose
// bytes are their own code points.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 0x80
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',  // 0x88
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 0x90
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',  // 0x98
};

}  // namespace

char16_t Windows1252ToCodePoint(std::uint8_t byte) {
    // The range test keeps the index within the table's 32 entries: 0x93 picks entry 19, U+201C.
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return static_cast<char16_t>(byte);
}

std::u16string Windows1252ToUtf16(std::string_view text) {
    std::u16string out;
    // Exact, as each byte gives one unit.
    out.reserve(text.size());
    for (char byte : text) out.push_back(Windows1252ToCodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    // Only a lower bound: bytes from 0x80 up take two or three bytes in UTF-8, so the string may
    // still grow.
    out.reserve(text.size());
    for (char byte : text) AppendUtf8(out, Windows1252ToCodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

}  // namespace tharn
