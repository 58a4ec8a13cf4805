// SPDX-License-Identifier: MIT
// `tharn mod merge`: one mod package that holds every change of several
// mods of one game. An entry changed by one mod is taken as that mod has
// it; an entry changed by several is merged over the game's bytes
// (mod/EntryMerge.h). A conflict refuses the merge, naming it, unless the
// preferred mod takes part in it; then its change wins. The package's
// mod.json names the mods it came from.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "mod/ModFile.h"
#include "mod/ModMake.h"

namespace tharn {

struct ModMergeRequest {
    std::string archive_directory;
    std::string output_path;
    // name, version, author, description; entries and made_from are made here.
    ModPackage about;
    std::optional<std::size_t> prefer;  // among the mods given
};

struct ModMerged {
    // The mods that do not fit the game, entries that cannot be read, and
    // conflicts: with any, nothing was written.
    std::vector<Refusal> problems;
    ModMade made;
};

// Writes the package (atomically) when there is no problem. Read and write
// failures throw CheckedError.
ModMerged MergeMods(const HagSet& set, std::span<const LoadedMod> mods, const ModMergeRequest& request);

// The conflict refusal of an entry: "NAME: conflict: PLACE: ...", with the
// way out.
Refusal ConflictProblem(const std::string& name, const std::string& conflict);

}  // namespace tharn
