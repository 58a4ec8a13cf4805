// SPDX-License-Identifier: MIT
// Checks of UTF-8 text, for showing names whose bytes may be no text at all.
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// True when text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view text);

// text as it can be shown: every byte that is not part of a well-formed
// UTF-8 sequence is written as the four characters \xHH (two upper-case hex
// digits), every other byte stays as it is. A backslash is not escaped, so
// ASCII names come out unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace tharn
