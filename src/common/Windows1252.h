// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tharn {

// The game's texts are bytes of the Windows-1252 code page. These decode them
// for display. The five bytes that the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 control of the same number, as Windows
// itself decodes them, so every byte has exactly one character.

// The Unicode code point of one byte; always within the Basic Multilingual
// Plane, so it is one UTF-16 unit.
char16_t Windows1252ToCodePoint(std::uint8_t byte);

std::u16string Windows1252ToUtf16(std::string_view text);
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace tharn
