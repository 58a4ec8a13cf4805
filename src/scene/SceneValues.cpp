// SPDX-License-Identifier: MIT
#include "scene/SceneValues.h"

#include <array>
#include <cstdio>

#include "common/GameText.h"
#include "common/Windows1252.h"
#include "scene/DEFParser.h"

namespace tharn {

namespace {

const char* const kQuoteInText = "a text cannot hold the double quote '\"', which ends it in the file";

// The byte of each code point that Windows-1252 holds, found by decoding
// every byte once; zero marks a code point outside it (byte 0 is U+0000).
struct EncodingTable {
    // Sixteen signed bits per entry, because an entry must hold 0 to 255 and also -1.
    std::array<std::int16_t, 0x10000> bytes{};
    EncodingTable() {
        // A code point that no byte decodes to keeps -1. Zero could not mark it, being the valid
        // byte of U+0000.
        bytes.fill(-1);
        for (int byte = 0; byte < 256; ++byte) bytes[Windows1252ToCodePoint(static_cast<std::uint8_t>(byte))] =
                static_cast<std::int16_t>(byte);
    }
};

const EncodingTable& Encoding() {
    // Built on the first call and then shared, so the 65536 entries are filled only once.
    static const EncodingTable table;
    return table;
}

std::string CodePointName(char16_t unit) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
    return name;
}

// The character as the reason shows it: itself when it is plain ASCII.
std::string Shown(char16_t unit) {
    // The space is left out of the quoted form and shown as its number alone. The letter A gives
    // 'A' (U+0041).
    if (unit > 0x20 && unit < 0x7F) return std::string("'") + static_cast<char>(unit) + "' (" + CodePointName(unit) + ")";
    return CodePointName(unit);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tests bytes that are already encoded and accepts ASCII letters only, so an accented letter
// passes the encoding but is refused here.
bool IsIdentifier(std::string_view text) {
    if (text.empty() || !IsLetter(text.front())) return false;
    for (char c : text)
        if (!IsLetter(c) && !IsDigit(c)) return false;
    return true;
}

bool IsNumeral(std::string_view text) {
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '-')) return false;
    for (char c : text.substr(1))
        if (!IsDigit(c)) return false;
    return true;
}

// Strips spaces and tabs only; a line break at either end stays and reaches the checks that
// follow.
std::u16string_view Trimmed(std::u16string_view text) {
    const auto blank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

Result<std::string> Encoded(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        // A surrogate is half of a character beyond U+FFFF, none of which
        // Windows-1252 holds.
        const std::int16_t byte = (unit >= 0xD800 && unit <= 0xDFFF) ? -1 : Encoding().bytes[unit];
        if (byte < 0) {
            // A unit that is half a character has no useful name of its own, so this reason speaks
            // of the whole character.
            if (unit >= 0xD800 && unit <= 0xDFFF) return Refusal{"a character beyond U+FFFF is not in Windows-1252"};
            return Refusal{"the character " + Shown(unit) + " is not in Windows-1252"};
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace

// Refuses instead of dropping or replacing characters, so a text that is accepted holds exactly
// what was typed, one byte for each unit.
Result<std::string> SceneText(std::u16string_view text) {
    if (text.find(u'"') != std::u16string_view::npos)
        return Refusal{kQuoteInText};
    return Encoded(text);
}

// Keeps the same rule on quotes as SceneText but leaves the conversion, and its refusals, to
// GameTextFromUtf16.
Result<std::string> ScenePlayerText(std::u16string_view text) {
    if (text.find(u'"') != std::u16string_view::npos)
        return Refusal{kQuoteInText};
    return GameTextFromUtf16(text);
}

// The blanks go first, so a name of blanks alone is reported as empty. The result is the trimmed
// name.
Result<std::string> SceneName(std::u16string_view text) {
    Result<std::string> bytes = Encoded(Trimmed(text));
    if (!bytes) return bytes;
    const std::string& name = bytes.Value();
    if (name.empty()) return Refusal{"the scene's name cannot be empty"};
    if (!IsIdentifier(name) && !IsNumeral(name))
        return Refusal{"the scene's name is written without quotes, so it must be a word of letters, digits and '_' "
                       "that begins with a letter or '_', or a number"};
    return bytes;
}

Result<std::int32_t> SceneNumber(std::u16string_view text) {
    const Result<std::string> bytes = Encoded(Trimmed(text));
    std::int32_t value = 0;
    // The test of bytes must stand first: Value is read only when the encoding succeeded.
    if (!bytes || !TryConvertNumeral(bytes.Value(), value))
        return Refusal{"'" + Windows1252ToUtf8(bytes ? bytes.Value() : std::string()) +
                       "' is not a whole number from -2147483648 to 2147483647"};
    return value;
}

Result<TDepths> SceneDepths(std::u16string_view text) {
    TDepths depths;
    // A blank text means no depths at all and is not an error.
    if (Trimmed(text).empty()) return depths;
    while (true) {
        const std::size_t comma = text.find(u',');
        // For "10, 20" the first piece is "10" and the rest " 20", whose blank SceneNumber trims.
        // Without a further comma the piece is all that remains. One bad piece refuses the whole
        // list.
        const Result<std::int32_t> value = SceneNumber(text.substr(0, comma));
        if (!value) return Refusal{value.Reason()};
        depths.push_back(value.Value());
        if (comma == std::u16string_view::npos) return depths;
        text.remove_prefix(comma + 1);
    }
}

// Writes the form that SceneDepths reads, such as "10, 20", and an empty text for an empty list.
std::string DepthsText(const TDepths& depths) {
    std::string text;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(depths[i]);
    }
    return text;
}

// An empty result means no problem. Feet of (-1, 50) are reported, because the 50 would be lost in
// writing; (50, -1) and (-1, -1) pass.
std::string HotspotKeepingProblem(const THotspot& hotspot) {
    if (hotspot.feet_x == -1 && hotspot.feet_y != -1)
        return "feet_y is not written while feet_x is -1: give feet_x too, or set feet_y to -1";
    return {};
}

}  // namespace tharn
