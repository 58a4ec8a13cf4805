// SPDX-License-Identifier: MIT
// Why an entry of a mod does not fit a game: one line of a refused run.
#pragma once

#include <string>

namespace tharn {

// What messages say of an entry whose bytes are not the ones the mod was
// made against.
inline constexpr const char* kOtherDataReason = "the game holds other data (another version, or already modded)";

// Printed "tharn: MOD: NAME: REASON".
struct ModProblem {
    std::string mod;
    std::string name;
    std::string reason;
};

}  // namespace tharn
