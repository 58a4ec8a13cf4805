// SPDX-License-Identifier: MIT
#include "mod/ModRebase.h"

#include <span>

#include "archive/SetArchives.h"
#include "mod/ModChangeTable.h"
#include "mod/ModMerge.h"
#include "mod/ModTargets.h"

namespace tharn {

namespace {

// The mod's entry merged onto the new version's: the merged bytes, or a
// refusal (an empty one where the conflicts went into problems).
Result<std::vector<std::uint8_t>> Rebased(const LoadedMod& mod, const SlotChanges& old_slot, SetArchives& old_archives,
                                          const HagSet& old_set, std::vector<std::uint8_t> new_bytes,
                                          std::vector<Refusal>& problems) {
    // The old version's bytes serve twice: NewBytesOf decodes the mod's entry against them, and
    // they then become the base of the merge. They are moved into EntryVersions further down, so
    // the decoding has to come first.
    Result<std::vector<std::uint8_t>> base = GameBytesOf(old_set, old_archives, old_slot.slot);
    if (!base) return Refusal{base.Reason(), "the game: " + old_slot.name};
    Result<std::vector<std::uint8_t>> mod_bytes = NewBytesOf(mod, old_slot.changes.front().entry, base.Value());
    if (!mod_bytes) return ModProblem(mod.path, old_slot.name, mod_bytes.Reason());
    // The labels stand in the order of the versions handed to Read: 0 is the mod, 1 the new
    // version of the game. Swapping one list without the other would put the wrong name on each
    // side of a conflict.
    const std::vector<std::string> labels = {mod.path, kNewVersionLabel};
    Result<EntryVersions> versions = EntryVersions::Read(
        old_slot.name, std::move(base).Value(), {std::move(mod_bytes).Value(), std::move(new_bytes)}, labels);
    if (!versions) return Refusal{versions.Reason(), versions.Refused().file + ": " + old_slot.name};
    // No version is preferred, so a place that the mod and the new version changed differently
    // comes back as a conflict and is not settled for either of them.
    EntryMerge merged = versions.Value().Merge({}, std::nullopt, true);
    for (const MergeConflict& conflict : merged.conflicts)
        problems.push_back(ConflictProblem(old_slot.name, ConflictText(conflict, labels)));
    // The empty reason tells RebaseMod that the conflicts are already in problems, so that it adds
    // nothing more for this entry.
    if (!merged.conflicts.empty()) return Refusal{""};
    return std::move(merged.bytes);
}

}  // namespace

// A failing entry is noted and skipped, not returned at once, so one run reports the problems of
// all the entries.
ModRebased RebaseMod(const HagSet& old_set, const HagSet& new_set, const LoadedMod& mod,
                     const ModRebaseRequest& request) {
    ModRebased rebased;
    SetArchives old_archives(old_set, request.old_archive_directory);
    SetArchives new_archives(new_set, request.new_archive_directory);
    // The table is made against the old version, so the slots in it are the old version's and must
    // not be used in new_set.
    ModChangeTable table = TableModChanges(old_set, old_archives, std::span<const LoadedMod>(&mod, 1));
    rebased.problems = std::move(table.problems);
    std::vector<ChangedEntry> changed;
    for (const SlotChanges& slot : table.slots) {
        const ModEntry& entry = mod.package.entries[slot.changes.front().entry];
        // The entry is looked up afresh by archive and name, as its slot may have moved: one in
        // slot 12 of the old version that is now only in slot 40 gives 40, and that number goes
        // into changed.
        const Result<std::size_t> new_slot = FindModSlot(new_set, entry);
        if (!new_slot) {
            rebased.problems.push_back(ModProblem(mod.path, entry.name, "in the new version: " + new_slot.Reason()));
            continue;
        }
        Result<std::vector<std::uint8_t>> new_bytes = GameBytesOf(new_set, new_archives, new_slot.Value());
        if (!new_bytes) {
            rebased.problems.push_back(Refusal{new_bytes.Reason(), std::string(kNewVersionLabel) + ": " + entry.name});
            continue;
        }
        Result<std::vector<std::uint8_t>> bytes =
            Rebased(mod, slot, old_archives, old_set, std::move(new_bytes).Value(), rebased.problems);
        if (!bytes) {
            if (!bytes.Reason().empty()) rebased.problems.push_back(bytes.Refused());
            continue;
        }
        changed.push_back({new_slot.Value(), std::move(bytes).Value()});
    }
    // The package is made from all the entries or not at all; problems carried over from the table
    // stop it too.
    if (!rebased.problems.empty()) return rebased;
    rebased.made = MakeModOfEntries(new_set, request.new_archive_directory, mod.package, changed, request.output_path);
    return rebased;
}

}  // namespace tharn
