// SPDX-License-Identifier: MIT
#include "common/GameText.h"

#include <array>
#include <cstdint>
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

char16_t ShownCodePoint(std::uint8_t byte) {
    for (const StandIn& stand_in : kStandIns)
        if (stand_in.byte == byte) return stand_in.letter;
    return Windows1252ToCodePoint(byte);
}

// The stored byte of one character, where the game has one. A stand-in
// letter takes its stand-in; the code page's own byte of that letter is
// never written, because the game would not show it as the letter.
std::optional<std::uint8_t> StoredByte(char32_t code_point) {
    for (const StandIn& stand_in : kStandIns)
        if (stand_in.letter == code_point) return stand_in.byte;
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<std::uint8_t>(code_point);
    for (int byte = 0x80; byte <= 0x9F; ++byte)
        if (Windows1252ToCodePoint(static_cast<std::uint8_t>(byte)) == code_point) return static_cast<std::uint8_t>(byte);
    return std::nullopt;
}

std::string Unstorable(std::string_view character, char32_t code_point) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code_point));
    return "'" + EscapeForTerminal(character) + "' (" + number + ") is not a character of the game";
}

}  // namespace

std::string GameTextToUtf8(std::string_view game_bytes) {
    std::string out;
    out.reserve(game_bytes.size());
    for (char byte : game_bytes) AppendUtf8(out, ShownCodePoint(static_cast<std::uint8_t>(byte)));
    return out;
}

Result<std::string> GameTextFromUtf8(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return Refusal{"'" + EscapeInvalidUtf8(utf8) + "' is not UTF-8 text"};
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character character = DecodeUtf8At(utf8, at);
        const std::optional<std::uint8_t> byte = StoredByte(character.code_point);
        if (!byte) return Refusal{Unstorable(utf8.substr(at, character.length), character.code_point)};
        out.push_back(static_cast<char>(*byte));
        at += character.length;
    }
    return out;
}

}  // namespace tharn
