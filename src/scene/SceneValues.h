// SPDX-License-Identifier: MIT
// The checks of values a user types for a scene: texts that the scene file
// can hold and numbers in its 32-bit range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "scene/DEFTypes.h"

namespace tharn {

// A text typed for one of a hotspot's texts or for artbase as the file's
// bytes (Windows-1252). Refused, with the character named, when a character
// is not in Windows-1252 or is the double quote, which would end the text
// in the file.
Result<std::string> SceneText(std::u16string_view text);

// A text the player reads (a hotspot's name, verb or prep) as the file's
// bytes: as SceneText, but Ä, Ö, Ü and ß typed become the game's bytes for
// them (GameTextFromUtf16), and a character the game cannot store is
// refused with its name.
Result<std::string> ScenePlayerText(std::u16string_view text);

// The scene's name, which the file holds without quotes: an identifier (a
// letter or "_", then letters, digits and "_") or a numeral ("-" or a digit,
// then digits). An empty name is refused too: read back, the file would
// take the next keyword for it.
Result<std::string> SceneName(std::u16string_view text);

// A number as the file writes it: an optional "-" and decimal digits, in the
// 32-bit range; blanks around it are allowed.
Result<std::int32_t> SceneNumber(std::u16string_view text);

// A list of numbers separated by commas ("0, -120, 160"); an empty or blank
// text is the empty list.
Result<TDepths> SceneDepths(std::u16string_view text);
// The list as SceneDepths reads it: values separated by ", ".
std::string DepthsText(const TDepths& depths);

// Why a hotspot would not read back as it is, or an empty text: a feet_y
// with feet_x absent (-1) is not written.
std::string HotspotKeepingProblem(const THotspot& hotspot);

}  // namespace tharn
