// SPDX-License-Identifier: MIT
// `tharn mod check`: whether mods apply to a game together, and for each
// pair of them that changes one entry whether they truly conflict: the same
// new bytes do not; scenes changed in different places and pictures changed
// in different pixels merge (as `tharn mod merge` would merge them); the
// rest conflict. Nothing is written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "common/Result.h"
#include "mod/MergeConflict.h"
#include "mod/ModFile.h"

namespace tharn {

enum class PairVerdict { kSameBytes, kMergeable, kConflict };

struct CheckedPair {
    std::size_t first = 0;  // among the mods given
    std::size_t second = 0;
    PairVerdict verdict = PairVerdict::kMergeable;
    std::vector<std::string> conflicts;  // ConflictText of each, with the mods' paths
};

// An entry that two or more mods change.
struct SharedEntry {
    std::size_t slot = 0;  // in the hash file's entry table
    std::string name;      // stored, UTF-8
    std::string archive;
    std::vector<std::size_t> mods;                  // in the order given
    std::vector<std::vector<std::string>> changes;  // per mod of mods: what it changes there
    std::vector<CheckedPair> pairs;
};

enum class Togetherness { kApplyAsTheyStand, kNeedAMerge, kConflict };

struct ModCheck {
    // Mods that do not fit the game (apply's refusals), entries whose
    // versions cannot be read: with any, the mods conflict.
    std::vector<Refusal> problems;
    std::vector<SharedEntry> shared;
    std::size_t entries = 0;  // changed by any of the mods

    Togetherness Verdict() const;
};

// What `tharn mod check` says of the pair, a line each, without the pair's
// names: "the same new bytes, no conflict", "mergeable", or "conflict: "
// and the text of each of its conflicts.
std::vector<std::string> PairVerdictLines(const CheckedPair& pair);

// Read failures throw CheckedError.
ModCheck CheckMods(const HagSet& set, const std::string& archive_directory, std::span<const LoadedMod> mods);

}  // namespace tharn
