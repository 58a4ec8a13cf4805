// SPDX-License-Identifier: MIT
// Why an entry of a mod does not fit a game: one line of a refused run, as
// a Refusal.
#pragma once

#include <string>
#include <utility>

#include "common/Result.h"

namespace tharn {

// What messages say of an entry whose bytes are not the ones the mod was
// made against.
inline constexpr const char* kOtherDataReason = "the game holds other data (another version, or already modded)";

// The refusal of a mod's entry: its file is "MOD: NAME" (the mod's path and
// the entry's stored name), so that its Message is printed "tharn: MOD:
// NAME: REASON".
inline Refusal ModProblem(const std::string& mod, const std::string& name, std::string reason) {
    return Refusal{std::move(reason), mod + ": " + name};
}

}  // namespace tharn
