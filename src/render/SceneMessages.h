// SPDX-License-Identifier: MIT
// The texts of the viewer's error boxes about pictures and files, which
// tharn scene render prints too; those of a scene's parse, and FillIn, are
// scene/SceneOpening.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/SceneOpening.h"

namespace tharn {

// The texts of the viewer's error boxes; "%s" stands for a file name.
inline constexpr std::string_view kNotValidTTText = "%s is not a valid TT file.";
inline constexpr std::string_view kErrorLoadingText = "Error loading %s.";
inline constexpr std::string_view kLoadTTUnknownText = "LoadTT returned unknown error code 0x";
inline constexpr std::string_view kCouldNotWriteText = "Could not write to file %s.";

// The error box for a code of LoadTT on the named background, or an empty
// text for 0. Unknown codes are written as eight upper-case hex digits.
std::string LoadTTMessage(std::int32_t code, std::string_view background_name);

}  // namespace tharn
