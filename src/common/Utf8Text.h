// SPDX-License-Identifier: MIT
// Checks of UTF-8 text, for showing names whose bytes may be no text at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tharn {

// True when text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view text);

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);

// One character of UTF-8 text: its code point and how many bytes it takes;
// length 0 where the bytes at that place start no well-formed sequence.
struct Utf8Character {
    char32_t code_point = 0;
    std::size_t length = 0;
};
Utf8Character DecodeUtf8At(std::string_view text, std::size_t at);

// text as it can be shown: every byte that is not part of a well-formed
// UTF-8 sequence is written as the four characters \xHH (two upper-case hex
// digits), every other byte stays as it is. A backslash is not escaped, so
// ASCII names come out unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

// text as tharn prints it when it may come from a file (a stored name, a
// mod's fields, a message that names them): as EscapeInvalidUtf8, and each
// control character as well, so that no file can send the terminal an
// escape sequence or begin a line of its own. The C0 controls and DEL are
// written as their byte (\x1B, \x0A, \x7F); a C1 control (U+0080 to
// U+009F, two bytes in UTF-8) as its code point (\x85), which is also its
// byte in Windows-1252. Text that EscapeInvalidUtf8 or this function gave
// comes out unchanged.
std::string EscapeForTerminal(std::string_view text);

}  // namespace tharn
