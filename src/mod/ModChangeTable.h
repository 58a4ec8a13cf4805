// SPDX-License-Identifier: MIT
// Which entries of a game several mods change: each entry of each mod found
// in the game and checked, as apply checks it, to hold the bytes the mod was
// made against, then gathered by the slot it changes. What check, merge and
// rebase start from.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "archive/SetArchives.h"
#include "common/Result.h"
#include "mod/EntryMerge.h"
#include "mod/ModFile.h"

namespace tharn {

struct ModChangeRef {
    std::size_t mod = 0;    // among the mods given
    std::size_t entry = 0;  // among that mod's entries
};

// The mods that change one slot, in the order they were given.
struct SlotChanges {
    std::size_t slot = 0;
    std::string name;     // the stored name, UTF-8
    std::string archive;  // its archive's name
    std::vector<ModChangeRef> changes;
};

struct ModChangeTable {
    std::vector<SlotChanges> slots;  // in table order
    // One per entry that is not in the game or holds other data; the table
    // then lacks those entries.
    std::vector<Refusal> problems;
    // The closing line of apply (RebaseHint) for each mod with entries that
    // hold other data: check and merge print it after the problems.
    std::vector<Refusal> rebase_hints;
};

ModChangeTable TableModChanges(const HagSet& set, SetArchives& archives, std::span<const LoadedMod> mods);

// The game's bytes of the slot.
Result<std::vector<std::uint8_t>> GameBytesOf(const HagSet& set, SetArchives& archives, std::size_t slot);

// The slot's versions: the game's bytes as the base and each change's new
// bytes, labelled by its mod's path. Refused (as a Refusal whose file is
// "MOD: NAME" or "the game: NAME") where a member does not decode or a
// version does not read as its kind.
Result<EntryVersions> ReadSlotVersions(const HagSet& set, SetArchives& archives, std::span<const LoadedMod> mods,
                                       const SlotChanges& slot);

}  // namespace tharn
