// SPDX-License-Identifier: MIT
// Where a mod's entries are in a player's game, and the bytes they hold
// there: what apply, revert and the modded catalogue check before they
// change or show anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "archive/SetArchives.h"
#include "common/Result.h"
#include "mod/ModFile.h"
#include "mod/ModPackage.h"
#include "mod/ModProblem.h"

namespace tharn {

// The slot of a mod's entry: the used entry of its stored name (letter case
// ignored) in the archive it names (letter case ignored); among several, the
// one in the mod's own slot, else the first. Refused when there is none.
Result<std::size_t> FindModSlot(const HagSet& set, const ModEntry& entry);

// The bytes of a range of an archive, or a refusal when the archive cannot
// be opened or the range lies outside it. Read failures throw.
Result<std::vector<std::uint8_t>> ReadArchiveRange(SetArchives& archives, std::uint8_t number, std::int64_t offset,
                                                   std::int64_t size);

// True when bytes are the size and SHA-256 given.
bool BytesAre(const std::vector<std::uint8_t>& bytes, std::int64_t size, const std::string& sha256);

// The new bytes of entry index of a mod, decoded against the old bytes and
// checked against the size and sum mod.json gives; a refusal says why not.
Result<std::vector<std::uint8_t>> NewBytesOf(const LoadedMod& mod, std::size_t index,
                                             const std::vector<std::uint8_t>& old_bytes);

}  // namespace tharn
