// SPDX-License-Identifier: MIT
// `tharn mod rebase`: a mod made against one version of the game, carried
// over to another. Each of its entries is merged three ways: the old
// version's bytes the base, the mod's and the new version's bytes the two
// changes (mod/EntryMerge.h), with merge's refusals; the package is then
// made against the new version's bytes. An entry the new version already
// holds as the mod has it is left out.
#pragma once

#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "mod/ModFile.h"
#include "mod/ModMake.h"

namespace tharn {

struct ModRebaseRequest {
    std::string old_archive_directory;
    std::string new_archive_directory;
    std::string output_path;
};

struct ModRebased {
    // The mod does not fit the old version, an entry is missing from the
    // new one, a version cannot be read, a conflict: with any, nothing was
    // written.
    std::vector<Refusal> problems;
    ModMade made;  // nothing_differs: the new version holds every change already
};

// The label of the new version's bytes in conflicts.
inline constexpr const char* kNewVersionLabel = "the new version of the game";

// Read and write failures throw CheckedError.
ModRebased RebaseMod(const HagSet& old_set, const HagSet& new_set, const LoadedMod& mod,
                     const ModRebaseRequest& request);

}  // namespace tharn
