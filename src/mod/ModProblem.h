// SPDX-License-Identifier: MIT
// Why an entry of a mod does not fit a game: one line of a refused run, as
// a Refusal.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The refusal of an entry that holds other data than the mod was made
// against: kOtherDataReason, then how the game's bytes differ (their size,
// or other bytes of the same size).
inline Refusal OtherDataProblem(const std::string& mod, const std::string& name, std::int64_t game_size,
                                std::int64_t made_against_size) {
    std::string reason = kOtherDataReason;
    if (game_size != made_against_size)
        reason += ": it holds " + std::to_string(game_size) + " bytes, the mod was made against " +
                  std::to_string(made_against_size);
    else
        reason += ": it holds other bytes of the same size";
    return ModProblem(mod, name, std::move(reason));
}

// The line that closes the refusals of a mod whose entries hold other data:
// which they are, and that rebase can carry the mod over.
inline Refusal RebaseHint(const std::string& mod, const std::vector<std::string>& names) {
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
    const std::string counted = names.size() == 1 ? "1 entry differs" : std::to_string(names.size()) + " entries differ";
    return Refusal{counted + " from the game it was made against (" + listed +
                       "); if this is another version of the game, `tharn mod rebase` can carry the mod over to it",
                   mod};
}

}  // namespace tharn
