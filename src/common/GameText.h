// SPDX-License-Identifier: MIT
// The texts a player reads (a hotspot's name, verb and prep, a scene's
// text): Windows-1252 bytes, except that the game shows four bytes below
// 0x20 as letters: 0x01 as Ä, 0x03 as Ö, 0x04 as Ü and 0x05 as ß. These
// functions turn such bytes into text for people and typed text back into
// the bytes the game shows as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace tharn {

// The character the game shows for one byte: the letter of a stand-in,
// else the byte's Windows-1252 character (Windows1252ToCodePoint).
char16_t GameTextToCodePoint(std::uint8_t byte);

std::u16string GameTextToUtf16(std::string_view bytes);
std::string GameTextToUtf8(std::string_view bytes);

// The bytes that the game shows as the typed text: Ä, Ö, Ü and ß become the
// game's bytes 0x01, 0x03, 0x04 and 0x05, every other character its
// Windows-1252 byte. Refused, naming the first such character, for one the
// game cannot store: one outside Windows-1252, or one of the four control
// characters U+0001, U+0003, U+0004, U+0005, which the game would show as a
// letter. GameTextFromUtf8 also refuses bytes that are no UTF-8.
Result<std::string> GameTextFromUtf16(std::u16string_view text);
Result<std::string> GameTextFromUtf8(std::string_view text);

}  // namespace tharn
