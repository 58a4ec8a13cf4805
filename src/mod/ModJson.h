// SPDX-License-Identifier: MIT
// mod.json: the text of a ModPackage and back. Parsing is reading a
// stranger's file: every value is checked for its type and its range, and
// anything that does not fit is refused with the key it was found at.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"
#include "mod/ModPackage.h"

namespace tharn {

// {"format": 1, "name", "version", "author", "description", "entries": [...]}
std::string ModJsonText(const ModPackage& package);

Result<ModPackage> ParseModJson(std::string_view text);

// A member name a mod may use: relative, no "..", no empty or drive-like
// component, no "\" (ZIP names use "/").
bool IsSafeMemberName(std::string_view name);

}  // namespace tharn
