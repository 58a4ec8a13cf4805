// SPDX-License-Identifier: MIT
#include "mod/ModChangeTable.h"

#include <map>

#include "mod/ModTargets.h"
#include "mod/Sha256.h"

namespace tharn {

// Matches each mod entry to the game slot it changes and gathers the changes by slot, then turns
// one slot's changes into versions that can be compared or merged. TableModChanges goes first: it
// lets in only entries whose size and SHA-256 agree with the game, and turns the others into
// problems. ReadSlotVersions then takes a slot of that table with the same mods, since a change
// holds only indices into them. Both read the game's bytes here, through archives the caller
// keeps.
Result<std::vector<std::uint8_t>> GameBytesOf(const HagSet& set, SetArchives& archives, std::size_t slot) {
    const THashEntry& game = set.slots[slot].entry;
    return ReadArchiveRange(archives, game.Sct, game.FileOfs, game.FileSize);
}

ModChangeTable TableModChanges(const HagSet& set, SetArchives& archives, std::span<const LoadedMod> mods) {
    ModChangeTable table;
    std::map<std::size_t, SlotChanges> by_slot;
    std::map<std::size_t, std::string> game_sums;  // each slot's bytes summed once, however many mods change it
    for (std::size_t m = 0; m < mods.size(); ++m) {
        const LoadedMod& mod = mods[m];
        std::vector<std::string> other_data;
        for (std::size_t e = 0; e < mod.package.entries.size(); ++e) {
            const ModEntry& entry = mod.package.entries[e];
            const Result<std::size_t> slot = FindModSlot(set, entry);
            if (!slot) {
                table.problems.push_back(ModProblem(mod.path, entry.name, slot.Reason()));
                continue;
            }
            const THashEntry& game = set.slots[slot.Value()].entry;
            auto sum = game_sums.find(slot.Value());
            if (sum == game_sums.end()) {
                const Result<std::vector<std::uint8_t>> bytes = GameBytesOf(set, archives, slot.Value());
                // The result is kept even when the read fails, so the next mod that changes this
                // slot does not try the read again.
                sum = game_sums.emplace(slot.Value(), bytes ? Sha256Hex(bytes.Value()) : std::string()).first;
            }
            // An entry made against 1000 bytes that meets 1200 in the game stops here: it becomes
            // a problem, its name goes into the mod's one rebase hint, and by_slot never hears of
            // it.
            if (game.FileSize != entry.old_size || sum->second != entry.old_sha256) {
                table.problems.push_back(OtherDataProblem(mod.path, entry.name, game.FileSize, entry.old_size));
                other_data.push_back(entry.name);
                continue;
            }
            // The first change of a slot creates its record; later ones set the same name and
            // archive again and add their reference. As the outer loop runs over the mods,
            // references stay in the order the mods were given.
            SlotChanges& changes = by_slot[slot.Value()];
            changes.slot = slot.Value();
            changes.name = EntryNameText(game);
            changes.archive = archives.LabelOf(game.Sct);
            changes.changes.push_back({m, e});
        }
        if (!other_data.empty()) table.rebase_hints.push_back(RebaseHint(mod.path, other_data));
    }
    // The map is walked by rising slot number, which gives the table its order.
    for (auto& [slot, changes] : by_slot) table.slots.push_back(std::move(changes));
    return table;
}

Result<EntryVersions> ReadSlotVersions(const HagSet& set, SetArchives& archives, std::span<const LoadedMod> mods,
                                       const SlotChanges& slot) {
    Result<std::vector<std::uint8_t>> base = GameBytesOf(set, archives, slot.slot);
    if (!base) return Refusal{base.Reason(), "the game: " + slot.name};
    std::vector<std::vector<std::uint8_t>> versions;
    std::vector<std::string> labels;
    for (const ModChangeRef& change : slot.changes) {
        const LoadedMod& mod = mods[change.mod];
        // The new bytes are worked out from the game's, so base may be moved away only after this
        // loop.
        Result<std::vector<std::uint8_t>> bytes = NewBytesOf(mod, change.entry, base.Value());
        if (!bytes) return ModProblem(mod.path, slot.name, bytes.Reason());
        versions.push_back(std::move(bytes).Value());
        // Versions and labels grow together, so index i in either belongs to slot.changes[i];
        // callers rely on that to get from a version back to its mod.
        labels.push_back(mod.path);
    }
    Result<EntryVersions> read = EntryVersions::Read(slot.name, std::move(base).Value(), std::move(versions), labels);
    if (!read) return Refusal{read.Reason(), read.Refused().file + ": " + slot.name};
    return read;
}

}  // namespace tharn
