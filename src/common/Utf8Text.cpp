// SPDX-License-Identifier: MIT
#include "common/Utf8Text.h"

#include <cstdint>

namespace tharn {

namespace {

// Continuation bytes have 10 as their top two bits, which covers 0x80 to 0xBF.
bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence that starts at text[at], or 0 when
// the byte there starts none. The ranges of the second byte keep out
// overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t offset) { return static_cast<std::uint8_t>(text[at + offset]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t second_low = 0x80, second_high = 0xBF;
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF lead nothing: they are continuations, leads of overlong
    // two-byte forms, or leads of values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) second_low = 0xA0;
    // ED A0 80 would decode to the surrogate U+D800; with the limit at 0x9F its second byte is
    // refused.
    if (lead == 0xED) second_high = 0x9F;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
    // Has to come before byte(1) is read, as the text may end right after the lead. Callers pass
    // at below text.size(), so the subtraction cannot wrap.
    if (text.size() - at < length) return 0;
    if (byte(1) < second_low || byte(1) > second_high) return 0;
    for (std::size_t offset = 2; offset < length; ++offset)
        if (!IsContinuation(byte(offset))) return 0;
    return length;
}

void AppendEscape(std::string& shown, std::uint8_t value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHexDigits[value >> 4];
    shown += kHexDigits[value & 0x0F];
}

bool IsC0OrDelete(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F: C2 80 to C2 9F.
bool IsC1(std::string_view sequence) {
    // The sequence comes from SequenceLength, so its second byte is known to be at least 0x80 and
    // the upper bound is enough. C2 A0, the no-break space, is not a control.
    return sequence.size() == 2 && static_cast<std::uint8_t>(sequence[0]) == 0xC2 &&
           static_cast<std::uint8_t>(sequence[1]) <= 0x9F;
}

std::string Escaped(std::string_view text, bool controls_too) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // Steps over one byte, not the length the lead promised, so the bytes after it are
            // judged afresh: E2 82 41 becomes \xE2\x82A, and the A survives.
            AppendEscape(shown, static_cast<std::uint8_t>(text[at++]));
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        at += length;
        // A C1 control is written as one escape made from its code point: for C2 85, 0x80 | (0x85
        // & 0x3F) is 0x85, shown as \x85.
        if (controls_too && length == 1 && IsC0OrDelete(static_cast<std::uint8_t>(sequence[0])))
            AppendEscape(shown, static_cast<std::uint8_t>(sequence[0]));
        else if (controls_too && IsC1(sequence))
            AppendEscape(shown, static_cast<std::uint8_t>(0x80 | (static_cast<std::uint8_t>(sequence[1]) & 0x3F)));
        else
            shown.append(sequence);
    }
    return shown;
}

}  // namespace

// Each branch takes the shortest form that holds the value, six bits to a continuation byte:
// U+20AC becomes E2 82 AC. Surrogates and values past U+10FFFF are not checked for here, so the
// caller must keep them out.
void AppendUtf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

Utf8Character DecodeUtf8At(std::string_view text, std::size_t at) {
    // A position at or past the end gives length 0, like a malformed sequence, so a loop that
    // advances by length has to test for 0.
    const std::size_t length = at < text.size() ? SequenceLength(text, at) : 0;
    if (length == 0) return {};
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. ASCII
    // is taken whole, since 0x7F >> 1 would drop a bit of it. E2 82 AC runs 0x2, 0x82, 0x20AC.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code_point = (code_point << 6) | (static_cast<std::uint8_t>(text[at + i]) & 0x3F);
    return {code_point, length};
}

bool IsValidUtf8(std::string_view text) {
    // Moves from sequence to sequence and stops at the first malformed one; empty text is valid.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string EscapeInvalidUtf8(std::string_view text) { return Escaped(text, false); }

std::string EscapeForTerminal(std::string_view text) { return Escaped(text, true); }

}  // namespace tharn
