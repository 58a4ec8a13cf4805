// SPDX-License-Identifier: MIT
// The texts of the viewer's error boxes, which tharn scene render prints too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tharn {

// The texts of the viewer's error boxes; "%s" stands for a file name.
inline constexpr std::string_view kCouldNotOpenText = "Could not open %s.";
inline constexpr std::string_view kErrorParsingText = "Error parsing %s.";
inline constexpr std::string_view kParseDEFUnknownText = "ParseDEF returned unknown error code 0x";
inline constexpr std::string_view kNotValidTTText = "%s is not a valid TT file.";
inline constexpr std::string_view kErrorLoadingText = "Error loading %s.";
inline constexpr std::string_view kLoadTTUnknownText = "LoadTT returned unknown error code 0x";
inline constexpr std::string_view kCouldNotWriteText = "Could not write to file %s.";

// The text with its "%s" replaced by name. A box text is shown as UTF-8, so
// each byte of name that is not part of a UTF-8 sequence is written as \xHH
// (EscapeInvalidUtf8); a name that ResolveGameName showed already is
// UTF-8 and stays as it is.
std::string FillIn(std::string_view text, std::string_view name);

// The error box for a code of ParseDEF on the named scene file, or an empty
// text for 0. Unknown codes are written as eight upper-case hex digits.
std::string ParseDEFMessage(std::int32_t code, std::string_view file_name);
// Likewise for a code of LoadTT on the named background.
std::string LoadTTMessage(std::int32_t code, std::string_view background_name);

}  // namespace tharn
