// SPDX-License-Identifier: MIT
#include "mod/ModMerge.h"

#include "archive/SetArchives.h"
#include "common/PathNames.h"
#include "mod/ModChangeTable.h"
#include "mod/ModTargets.h"

namespace tharn {

namespace {

std::vector<ModSource> SourcesOf(std::span<const LoadedMod> mods) {
    std::vector<ModSource> sources;
    for (const LoadedMod& mod : mods) sources.push_back({mod.package.name, mod.package.version, FileNameOf(mod.path)});
    return sources;
}

}  // namespace

Refusal ConflictProblem(const std::string& name, const std::string& conflict) {
    return Refusal{"conflict: " + conflict + " (--prefer MOD decides)", name};
}

// Collects problems over all slots before giving up, so one run reports them together. The package
// is written only at the end, by MakeModOfEntries, once the list is empty.
ModMerged MergeMods(const HagSet& set, std::span<const LoadedMod> mods, const ModMergeRequest& request) {
    ModMerged merged;
    SetArchives archives(set, request.archive_directory);
    ModChangeTable table = TableModChanges(set, archives, mods);
    merged.problems = std::move(table.problems);
    // Hints go after the single refusals, which they sum up per mod.
    merged.problems.insert(merged.problems.end(), table.rebase_hints.begin(), table.rebase_hints.end());
    if (!merged.problems.empty()) return merged;
    std::vector<ChangedEntry> changed;
    for (const SlotChanges& slot : table.slots) {
        if (slot.changes.size() == 1) {
            const ModChangeRef& only = slot.changes.front();
            Result<std::vector<std::uint8_t>> base = GameBytesOf(set, archives, slot.slot);
            // An unreadable base passes its own refusal on, so both failures are reported by the
            // one test below.
            Result<std::vector<std::uint8_t>> bytes =
                base ? NewBytesOf(mods[only.mod], only.entry, base.Value()) : base;
            if (!bytes) merged.problems.push_back(ModProblem(mods[only.mod].path, slot.name, bytes.Reason()));
            else changed.push_back({slot.slot, std::move(bytes).Value()});
            continue;
        }
        Result<EntryVersions> versions = ReadSlotVersions(set, archives, mods, slot);
        if (!versions) {
            merged.problems.push_back(versions.Refused());
            continue;
        }
        std::optional<std::size_t> prefer;
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < slot.changes.size(); ++i) {
            // Turns an index among all mods into one among this slot's changes. If mods 0 and 2
            // change it, preferring 2 gives 1; preferring 1 leaves prefer empty, and conflicts
            // here still refuse the merge.
            if (request.prefer == slot.changes[i].mod) prefer = i;
            labels.push_back(mods[slot.changes[i].mod].path);
        }
        EntryMerge entry = versions.Value().Merge({}, prefer, true);
        for (const MergeConflict& conflict : entry.conflicts)
            merged.problems.push_back(ConflictProblem(slot.name, ConflictText(conflict, labels)));
        if (entry.conflicts.empty()) changed.push_back({slot.slot, std::move(entry.bytes)});
    }
    if (!merged.problems.empty()) return merged;
    // Works on a copy, as the request is const. Merged entries that equal the game's bytes are
    // dropped by MakeModOfEntries, so nothing_differs can be set here too.
    ModPackage about = request.about;
    about.made_from = SourcesOf(mods);
    merged.made = MakeModOfEntries(set, request.archive_directory, about, changed, request.output_path);
    return merged;
}

}  // namespace tharn
