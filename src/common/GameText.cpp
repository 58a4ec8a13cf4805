// SPDX-License-Identifier: MIT
#include "common/GameText.h"

#include <array>
#include <cstdio>
#include <optional>

#include "common/Utf8Text.h"
#include "common/Windows1252.h"

namespace tharn {

namespace {

struct StandIn {
    std::uint8_t byte;
    char16_t letter;
};

constexpr std::array<StandIn, 4> kStandIns = {{
    {0x01, u'\u00C4'},  // Ä
    {0x03, u'\u00D6'},  // Ö
    {0x04, u'\u00DC'},  // Ü
    {0x05, u'\u00DF'},  // ß
}};

// The byte of each code point of the Basic Multilingual Plane that
// Windows-1252 holds, found by decoding every byte once; -1 for the rest.
struct EncodingTable {
    std::array<std::int16_t, 0x10000> bytes{};
    EncodingTable() {
        bytes.fill(-1);
        for (int byte = 0; byte < 256; ++byte)
            bytes[Windows1252ToCodePoint(static_cast<std::uint8_t>(byte))] = static_cast<std::int16_t>(byte);
    }
};

const EncodingTable& Encoding() {
    static const EncodingTable table;
    return table;
}

// "'Ł' (U+0141)", or the code point alone for a control character.
std::string Shown(char32_t code_point) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
    const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
    if (control) return name;
    std::string shown = "'";
    AppendUtf8(shown, code_point);
    return shown + "' (" + name + ")";
}

// The game's byte for one character; nothing for one it cannot store.
std::optional<std::uint8_t> GameByteOf(char32_t code_point) {
    for (const StandIn& stand_in : kStandIns) {
        if (code_point == stand_in.letter) return stand_in.byte;
        if (code_point == stand_in.byte) return std::nullopt;  // would show as the letter
    }
    if (code_point > 0xFFFF) return std::nullopt;
    const std::int16_t byte = Encoding().bytes[code_point];
    if (byte < 0) return std::nullopt;
    return static_cast<std::uint8_t>(byte);
}

Refusal CannotStore(char32_t code_point) { return Refusal{Shown(code_point) + " is not a character of the game"}; }

}  // namespace

char16_t GameTextToCodePoint(std::uint8_t byte) {
    for (const StandIn& stand_in : kStandIns)
        if (byte == stand_in.byte) return stand_in.letter;
    return Windows1252ToCodePoint(byte);
}

std::u16string GameTextToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char byte : bytes) out.push_back(GameTextToCodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string GameTextToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) AppendUtf8(out, GameTextToCodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

Result<std::string> GameTextFromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t code_point = text[at];
        // A surrogate pair is one character beyond U+FFFF, which the game
        // cannot store; a lone surrogate is no character at all.
        if (code_point >= 0xD800 && code_point <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF)
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (text[++at] - 0xDC00);
        if (code_point >= 0xD800 && code_point <= 0xDFFF) return Refusal{"a lone half of a surrogate pair is no character"};
        const std::optional<std::uint8_t> byte = GameByteOf(code_point);
        if (!byte) return CannotStore(code_point);
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

Result<std::string> GameTextFromUtf8(std::string_view text) {
    if (!IsValidUtf8(text)) return Refusal{"the text is not UTF-8: " + EscapeInvalidUtf8(text)};
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8At(text, at);
        at += character.length;
        const char32_t code_point = character.code_point;
        const std::optional<std::uint8_t> byte = GameByteOf(code_point);
        if (!byte) return CannotStore(code_point);
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

}  // namespace tharn
