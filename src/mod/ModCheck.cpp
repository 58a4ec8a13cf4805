// SPDX-License-Identifier: MIT
#include "mod/ModCheck.h"

#include "archive/SetArchives.h"
#include "mod/ModChangeTable.h"

namespace tharn {

namespace {

// The entry's pairs, each merged alone: a pair that merges, merges in any
// company, as a merge conflicts only where two versions set one place.
void CheckPairs(const EntryVersions& versions, const SlotChanges& slot, std::span<const LoadedMod> mods,
                SharedEntry& shared) {
    // Labels follow slot.changes, as the versions do, so a conflict's text can name the mod behind
    // each version.
    std::vector<std::string> labels;
    for (const ModChangeRef& change : slot.changes) labels.push_back(mods[change.mod].path);
    // Each pair is visited once: three changes give (0,1), (0,2) and (1,2).
    for (std::size_t a = 0; a < slot.changes.size(); ++a)
        for (std::size_t b = a + 1; b < slot.changes.size(); ++b) {
            // The pair stores indices among the mods given, while versions are asked for by place
            // in the slot. If mods 2 and 5 change the entry, the pair says 2 and 5 but versions 0
            // and 1 are compared.
            CheckedPair pair{slot.changes[a].mod, slot.changes[b].mod, PairVerdict::kMergeable, {}};
            // Equal bytes are settled before any merge is tried, so two versions that make the
            // same change are not put through Merge.
            if (versions.VersionBytes(a) == versions.VersionBytes(b)) {
                pair.verdict = PairVerdict::kSameBytes;
            } else {
                const std::size_t both[] = {a, b};
                const EntryMerge merged = versions.Merge(both, std::nullopt, false);
                if (!merged.conflicts.empty()) pair.verdict = PairVerdict::kConflict;
                for (const MergeConflict& conflict : merged.conflicts) pair.conflicts.push_back(ConflictText(conflict, labels));
            }
            shared.pairs.push_back(std::move(pair));
        }
}

}  // namespace

// Problems outweigh everything, then a single conflicting pair decides. Any other pair, even one
// with the same bytes, raises the verdict to kNeedAMerge, and mods that share no entry keep
// kApplyAsTheyStand.
Togetherness ModCheck::Verdict() const {
    if (!problems.empty()) return Togetherness::kConflict;
    Togetherness verdict = Togetherness::kApplyAsTheyStand;
    for (const SharedEntry& entry : shared)
        for (const CheckedPair& pair : entry.pairs) {
            if (pair.verdict == PairVerdict::kConflict) return Togetherness::kConflict;
            // apply takes one mod an entry, even where two bring the same bytes
            verdict = Togetherness::kNeedAMerge;
        }
    return verdict;
}

std::vector<std::string> PairVerdictLines(const CheckedPair& pair) {
    if (pair.verdict == PairVerdict::kSameBytes) return {"the same new bytes, no conflict"};
    if (pair.verdict == PairVerdict::kMergeable) return {"mergeable"};
    std::vector<std::string> lines;
    for (const std::string& conflict : pair.conflicts) lines.push_back("conflict: " + conflict);
    return lines;
}

ModCheck CheckMods(const HagSet& set, const std::string& archive_directory, std::span<const LoadedMod> mods) {
    ModCheck check;
    // One set of archives serves both the table and the later reads of shared slots.
    SetArchives archives(set, archive_directory);
    ModChangeTable table = TableModChanges(set, archives, mods);
    check.problems = std::move(table.problems);
    // The hints go after the table's problems, as they close what those say. Problems found in the
    // loop below land after them.
    check.problems.insert(check.problems.end(), table.rebase_hints.begin(), table.rebase_hints.end());
    // Counts each slot with an accepted change, shared or not; entries that became problems are
    // not in it.
    check.entries = table.slots.size();
    for (const SlotChanges& slot : table.slots) {
        if (slot.changes.size() < 2) continue;
        Result<EntryVersions> versions = ReadSlotVersions(set, archives, mods, slot);
        if (!versions) {
            // A slot whose versions cannot be read is left out of shared, but its problem alone
            // makes Verdict answer kConflict.
            check.problems.push_back(versions.Refused());
            continue;
        }
        SharedEntry shared{slot.slot, slot.name, slot.archive, {}, {}, {}};
        for (std::size_t i = 0; i < slot.changes.size(); ++i) {
            // The two lists are filled in step, so changes[i] tells what mods[i] does to the
            // entry.
            shared.mods.push_back(slot.changes[i].mod);
            shared.changes.push_back(versions.Value().Changes(i));
        }
        CheckPairs(versions.Value(), slot, mods, shared);
        check.shared.push_back(std::move(shared));
    }
    return check;
}

}  // namespace tharn
