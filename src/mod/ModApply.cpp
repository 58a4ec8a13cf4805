// SPDX-License-Identifier: MIT
#include "mod/ModApply.h"

#include <algorithm>
#include <map>
#include <memory>

#include "archive/HagCompact.h"
#include "archive/SetArchives.h"
#include "common/CheckedError.h"
#include "formats/HashWriter.h"

namespace tharn {

namespace {

// The entry's slot, or the problem with it. Its new bytes are decoded and
// checked here, then let go: they are decoded again when they are written,
// so that one entry's new bytes at a time are in memory.
// Entries that hold other data are also named in other_data.
std::optional<std::size_t> CheckForApply(const HagSet& set, SetArchives& archives, const LoadedMod& mod, std::size_t index,
                                         std::vector<Refusal>& problems, std::vector<std::string>& other_data) {
    const ModEntry& entry = mod.package.entries[index];
    const Result<std::size_t> slot = FindModSlot(set, entry);
    if (!slot) {
        problems.push_back(ModProblem(mod.path, entry.name, slot.Reason()));
        return std::nullopt;
    }
    const THashEntry& game = set.slots[slot.Value()].entry;
    // The size in the table is compared first, so an entry of another size is turned down without
    // reading the archive. The Refusal built here only leads into the branch below.
    Result<std::vector<std::uint8_t>> old_bytes =
        game.FileSize == entry.old_size ? ReadArchiveRange(archives, game.Sct, game.FileOfs, game.FileSize)
                                        : Result<std::vector<std::uint8_t>>(Refusal{kOtherDataReason});
    // A failed read and bytes with another hash are treated alike: in both cases the data the mod
    // was made against are not there.
    if (!old_bytes || !BytesAre(old_bytes.Value(), entry.old_size, entry.old_sha256)) {
        problems.push_back(OtherDataProblem(mod.path, entry.name, game.FileSize, entry.old_size));
        other_data.push_back(entry.name);
        return std::nullopt;
    }
    // Decoding now, although the result is dropped, finds a bad member while nothing has been
    // written yet.
    const Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, index, old_bytes.Value());
    if (!new_bytes) {
        problems.push_back(ModProblem(mod.path, entry.name, new_bytes.Reason()));
        return std::nullopt;
    }
    return slot.Value();
}

// The new bytes of a checked entry, made again when their turn to be
// written comes. The game and the mod were checked; a refusal now means
// one of them changed during the run.
std::vector<std::uint8_t> RemakeNewBytes(const HagSet& set, SetArchives& archives, const LoadedMod& mod,
                                         std::size_t index, std::size_t slot) {
    // Runs from make_bytes, after the checks are over, so failures are thrown instead of being
    // added to the problems: the caller has no list to collect them in at that point.
    const THashEntry& game = set.slots[slot].entry;
    const std::string shown = mod.path + ": " + mod.package.entries[index].name;
    Result<std::vector<std::uint8_t>> old_bytes = ReadArchiveRange(archives, game.Sct, game.FileOfs, game.FileSize);
    if (!old_bytes) throw CheckedError(shown, old_bytes.Reason());
    Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, index, old_bytes.Value());
    if (!new_bytes) throw CheckedError(shown, new_bytes.Reason());
    return std::move(new_bytes).Value();
}

}  // namespace

// Works in two passes. The first checks every entry of every mod and collects all problems, so the
// user sees them together; the second runs only if there are none, and either lists the planned
// changes or hands the replacements to ReplaceEntries.
ModRun ApplyMods(const HagSet& set, const std::vector<LoadedMod>& mods, const ModApplyRequest& request,
                 ProgressSink* progress) {
    ModRun run;
    // The make_bytes functions below hold references to archives, set and the mods, so these must
    // outlive the ReplaceEntries call.
    SetArchives archives(set, request.archive_directory);
    std::map<std::size_t, const LoadedMod*> changed_by;  // slot -> the mod that changes it
    ReplaceRequest replace;
    replace.archive_directory = request.archive_directory;
    replace.output_directory = request.output_directory;
    replace.mode = request.mode;
    replace.in_place = request.in_place;
    std::vector<const LoadedMod*> mod_of;  // per replacement
    for (const LoadedMod& mod : mods) {
        std::vector<std::string> other_data;
        for (std::size_t index = 0; index < mod.package.entries.size(); ++index) {
            const std::optional<std::size_t> slot = CheckForApply(set, archives, mod, index, run.problems, other_data);
            if (!slot) continue;
            const ModEntry& entry = mod.package.entries[index];
            // The first mod to claim a slot keeps it. If a and then b change slot 7, b's entry is
            // reported as also changed by a. Two entries of one mod that lead to the same slot are
            // caught the same way. Entries that failed their check claim nothing.
            auto [place, fresh] = changed_by.try_emplace(*slot, &mod);
            if (!fresh) {
                run.problems.push_back(ModProblem(mod.path, entry.name, "also changed by " + place->second->path));
                continue;
            }
            Replacement replacement;
            replacement.name = entry.name;
            replacement.slot = *slot;
            // The size is given ahead of the bytes, which do not exist until make_bytes is called;
            // the dry run reports this number too.
            replacement.made_size = static_cast<std::uint64_t>(entry.new_size);
            // index and slot are copied because they change or end with each turn of the loop,
            // while the function is called after it.
            replacement.make_bytes = [&set, &archives, &mod, index, slot = *slot] {
                return RemakeNewBytes(set, archives, mod, index, slot);
            };
            replace.replacements.push_back(std::move(replacement));
            // Pushed together with the replacement, so both lists keep the same index; entries
            // that were skipped are in neither.
            mod_of.push_back(&mod);
        }
        // One hint for each mod, after its last entry, naming all its entries that met other data.
        if (!other_data.empty()) run.problems.push_back(RebaseHint(mod.path, other_data));
    }
    if (!run.problems.empty()) return run;
    // Lists the changes from the table and the declared sizes. The new offset is given as 0, since
    // no place has been chosen for the data.
    if (request.dry_run) {
        for (std::size_t i = 0; i < replace.replacements.size(); ++i) {
            const THashEntry& game = set.slots[*replace.replacements[i].slot].entry;
            run.changes.push_back(ModChange{mod_of[i]->path, EntryNameText(game), archives.LabelOf(game.Sct),
                                            game.FileSize,
                                            static_cast<std::int64_t>(replace.replacements[i].made_size), 0});
        }
        return run;
    }
    const std::vector<ReplacedEntry> replaced = ReplaceEntries(set, replace, progress);
    // Results are matched to their mods by position, which relies on ReplaceEntries returning one
    // result per replacement in the order given.
    for (std::size_t i = 0; i < replaced.size(); ++i)
        run.changes.push_back(ModChange{mod_of[i]->path, replaced[i].name, replaced[i].archive, replaced[i].old_size,
                                        replaced[i].new_size, replaced[i].new_offset});
    return run;
}

// Reverts by pointing the table back at the old bytes, which must still lie in the archive at
// their recorded offset; no entry data are copied. Each entry is checked twice before its place is
// changed: the game must hold this mod's new bytes now, and the old bytes must still match their
// hash. One problem stops the whole revert.
ModRun RevertMod(const HagSet& set, const LoadedMod& mod, const std::string& archive_directory,
                 const InPlaceRun& in_place) {
    ModRun run;
    SetArchives archives(set, archive_directory);
    // The revert is recorded in two forms that must stay in step: these raw bytes become the new
    // hash file, and the parsed copy below tells CutUnusedTails what is still in use.
    std::vector<std::uint8_t> new_hash = set.hash_bytes;
    HagSet reverted = set;  // the table as the revert leaves it
    std::map<std::uint8_t, std::uint64_t> mod_data_from;  // per archive: where the mod's data begin
    for (const ModEntry& entry : mod.package.entries) {
        const Result<std::size_t> slot = FindModSlot(set, entry);
        if (!slot) {
            run.problems.push_back(ModProblem(mod.path, entry.name, slot.Reason()));
            continue;
        }
        const THashEntry& game = set.slots[slot.Value()].entry;
        // The empty reason is never shown; it only leads to the problem reported below.
        Result<std::vector<std::uint8_t>> current =
            game.FileSize == entry.new_size ? ReadArchiveRange(archives, game.Sct, game.FileOfs, game.FileSize)
                                            : Result<std::vector<std::uint8_t>>(Refusal{""});
        if (!current || !BytesAre(current.Value(), entry.new_size, entry.new_sha256)) {
            run.problems.push_back(ModProblem(mod.path, entry.name, "the game does not hold this mod's data (not applied, or changed since)"));
            continue;
        }
        // The old place is looked up in the archive that the entry's slot names now, as the mod's
        // entry supplies only an offset and a size.
        Result<std::vector<std::uint8_t>> old_bytes = ReadArchiveRange(archives, game.Sct, entry.old_offset, entry.old_size);
        if (!old_bytes || !BytesAre(old_bytes.Value(), entry.old_size, entry.old_sha256)) {
            run.problems.push_back(ModProblem(mod.path, entry.name,
                                    "the bytes it was made against are no longer at offset " +
                                        std::to_string(entry.old_offset) + " of " + archives.LabelOf(game.Sct) +
                                        " (the set was rewritten), so it cannot be reverted"));
            continue;
        }
        SetEntryPlace(new_hash, slot.Value(), static_cast<std::int32_t>(entry.old_offset), static_cast<std::int32_t>(entry.old_size));
        reverted.slots[slot.Value()].entry.FileOfs = static_cast<std::int32_t>(entry.old_offset);
        reverted.slots[slot.Value()].entry.FileSize = static_cast<std::int32_t>(entry.old_size);
        // Keeps the lowest offset for each archive. If the mod's entries lie at 5000 and then 3000
        // in one archive, the first stores 5000 and the second lowers it to 3000, so the cut can
        // consider everything from there on.
        const auto [from, fresh] = mod_data_from.try_emplace(game.Sct, static_cast<std::uint64_t>(game.FileOfs));
        if (!fresh) from->second = std::min(from->second, static_cast<std::uint64_t>(game.FileOfs));
        run.changes.push_back(ModChange{mod.path, EntryNameText(game), archives.LabelOf(game.Sct), game.FileSize,
                                        entry.old_size, entry.old_offset});
    }
    if (!run.problems.empty()) {
        // Entries that passed before the problem was met had been listed already, but nothing is
        // reverted, so the list must not claim them.
        run.changes.clear();
        return run;
    }
    // Cutting before this switch would leave the table in force pointing at data that are gone. In
    // this order, a run that stops in between leaves only unused bytes behind.
    SwitchHashFile(set, new_hash, in_place);
    // The table first, then the cut: where the mod's data were an archive's
    // tail, no table reads them any more.
    run.warnings = CutUnusedTails(reverted, archive_directory, mod_data_from);
    return run;
}

}  // namespace tharn
