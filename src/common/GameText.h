// SPDX-License-Identifier: MIT
// The game's texts as people read and type them. A text is Windows-1252
// bytes, except that the game stores four letters it cannot otherwise show
// as control bytes: 0x01 is Ä, 0x03 is Ö, 0x04 is Ü and 0x05 is ß. Whatever
// shows a text to a person (a dialog, a page, a translation file) shows
// these bytes as the letters, and whatever takes a text from a person writes
// the letters back as these bytes, since the game does not show 0xC4 as Ä.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

namespace tharn {

// The text as UTF-8, the four stand-ins shown as their letters and every
// other byte decoded as Windows-1252.
std::string GameTextToUtf8(std::string_view game_bytes);

// The game's bytes of a UTF-8 text: Ä, Ö, Ü and ß as their stand-ins, every
// other character as its Windows-1252 byte. Refused: text that is not
// well-formed UTF-8, and a character the code page has no byte for, named
// with its code point ("'Ω' (U+03A9) is not a character of the game").
Result<std::string> GameTextFromUtf8(std::string_view utf8);

}  // namespace tharn
