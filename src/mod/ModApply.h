// SPDX-License-Identifier: MIT
// Putting mods into a game and taking one back out. Everything is checked
// before anything is written: each entry of each mod must be in the game and
// hold the bytes the mod was made against, no two mods may change one entry,
// and each member must decode to the bytes mod.json promises. Any problem
// refuses the whole run, and nothing is written. The writing is that of
// `tharn hag replace` (archive/HagReplace.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/HagReplace.h"
#include "archive/HagSet.h"
#include "archive/Progress.h"
#include "mod/ModFile.h"
#include "mod/ModTargets.h"

namespace tharn {

struct ModChange {
    std::string mod;
    std::string name;     // as stored, UTF-8
    std::string archive;  // its archive's name
    std::int64_t old_size = 0;
    std::int64_t new_size = 0;
    std::int64_t new_offset = 0;  // where its data now begin (apply: 0 on a dry run)
};

// Either problems (nothing was written) or the changes made, with what
// could not be done after they took effect (the run still succeeded).
struct ModRun {
    std::vector<Refusal> problems;
    std::vector<ModChange> changes;
    std::vector<Refusal> warnings;
};

struct ModApplyRequest {
    std::string archive_directory;
    std::string output_directory;  // kToFolder only
    ReplaceMode mode = ReplaceMode::kToFolder;
    bool dry_run = false;  // check and tell, write nothing
    InPlaceRun in_place;   // kInPlace only
};

ModRun ApplyMods(const HagSet& set, const std::vector<LoadedMod>& mods, const ModApplyRequest& request,
                 ProgressSink* progress = nullptr);

// Gives each entry of an applied mod its old FileOfs and FileSize back, in
// the hash file alone, switched by one rename. Each entry must hold the
// mod's new bytes, and the old bytes must still lie at their old place (an
// in-place apply only appends, so they do; a rewritten set may not). Once
// the new table has taken effect, each archive whose tail was the mod's data
// is cut back to the last byte the table uses (CutUnusedTails); a kill
// before the cut leaves a set that reads right and is only longer.
// in_place carries the run's lock and where a failure after the switch is
// told (HagReplace.h).
ModRun RevertMod(const HagSet& set, const LoadedMod& mod, const std::string& archive_directory,
                 const InPlaceRun& in_place = {});

}  // namespace tharn
