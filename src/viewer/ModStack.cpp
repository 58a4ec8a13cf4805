// SPDX-License-Identifier: MIT
#include "viewer/ModStack.h"

#include <exception>
#include <utility>

#include "archive/HagSet.h"
#include "mod/ModCheck.h"
#include "mod/ModdedCatalogue.h"

namespace tharn {

namespace {

// Keeps an ordered stack of mods over one game catalogue and tells which mods change an entry and
// how the result looks. mods_ and targets_ run in parallel: targets_[m][i] is the index in game_
// of entry i of mod m. changed_by_ and checks_ are derived from them, so after a change
// IndexEntries must run first and then CheckSharedEntries, which reads the index. Shown lays the
// mods over a copy of game_, and the last mod to change an entry wins.
const char* const kShownAlreadyReason = "this mod is shown already";

// The mod with only the entries that later mods of the stack do not also
// change: the overlay of each entry is then the last mod's alone.
LoadedMod EntriesShownOf(const LoadedMod& mod, const std::vector<std::size_t>& targets,
                         std::vector<bool>& taken) {
    LoadedMod part = mod;
    part.package.entries.clear();
    for (std::size_t i = 0; i < mod.package.entries.size(); ++i) {
        // taken is shared by the calls from Shown, which begin with the last mod, so an entry
        // already marked belongs to a later one. With targets 4 and 7, and 7 taken, only the entry
        // for 4 is kept.
        if (taken[targets[i]]) continue;
        taken[targets[i]] = true;
        part.package.entries.push_back(mod.package.entries[i]);
    }
    return part;
}

// The mod check's words on one shared entry, as SharedEntryCheck tells them.
std::string CheckWords(const SharedEntry& shared, std::span<const LoadedMod> mods) {
    std::string words;
    for (const CheckedPair& pair : shared.pairs) {
        // pair.first and pair.second index mods, so it must be the same list that CheckMods was
        // given. The names are left out when there is only one pair.
        const std::string names =
            shared.pairs.size() > 1 ? mods[pair.first].path + " and " + mods[pair.second].path + ": " : "";
        for (const std::string& line : PairVerdictLines(pair)) words += (words.empty() ? "" : "; ") + names + line;
    }
    return words;
}

}  // namespace

ModStack::ModStack(Catalogue game) : game_(std::move(game)) {}

std::vector<Refusal> ModStack::Add(LoadedMod mod) {
    std::vector<Refusal> problems = Put(std::move(mod));
    // A refused mod leaves the stack as it was, so the earlier check still holds.
    if (problems.empty()) CheckSharedEntries();
    return problems;
}

std::vector<Refusal> ModStack::Put(LoadedMod mod) {
    for (const LoadedMod& shown : mods_)
        if (shown.path == mod.path) return {Refusal{kShownAlreadyReason, mod.path}};
    // The mod is tried on a copy of the bare game: a refusal changes nothing in the stack, and the
    // mods already there have no say in it.
    Catalogue alone = game_;
    std::vector<Refusal> problems = OverlayMod(alone, mod);
    if (!problems.empty()) return problems;
    std::vector<std::size_t> targets;
    // Looked up in game_, whose indices the whole stack uses. Value() is taken untested, which
    // relies on the overlay above having refused a mod with an entry that cannot be found.
    for (const ModEntry& entry : mod.package.entries) targets.push_back(FindModdedEntry(game_, entry).Value());
    mods_.push_back(std::move(mod));
    targets_.push_back(std::move(targets));
    IndexEntries();
    return {};
}

void ModStack::Remove(std::size_t index) {
    if (index >= mods_.size()) return;
    mods_.erase(mods_.begin() + static_cast<std::ptrdiff_t>(index));
    // Both lists lose the same position to stay parallel. Later mods move down by one, which makes
    // the indices in changed_by_ stale until IndexEntries runs.
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(index));
    IndexEntries();
    CheckSharedEntries();
}

void ModStack::Clear() {
    mods_.clear();
    targets_.clear();
    changed_by_.clear();
    checks_.clear();
}

std::vector<Refusal> ModStack::ReplaceGame(Catalogue game) {
    game_ = std::move(game);
    // The mods are moved out first because Clear empties mods_ and Put appends to it. Going
    // through Put again finds their targets in the new game; a mod it refuses drops out of the
    // stack.
    std::vector<LoadedMod> mods = std::move(mods_);
    Clear();
    std::vector<Refusal> problems;
    for (LoadedMod& mod : mods) {
        std::vector<Refusal> refused = Put(std::move(mod));
        problems.insert(problems.end(), refused.begin(), refused.end());
    }
    // Run once for the whole stack, which is why Put leaves the check to its callers.
    CheckSharedEntries();
    return problems;
}

void ModStack::IndexEntries() {
    changed_by_.clear();
    for (std::size_t mod = 0; mod < targets_.size(); ++mod)
        for (std::size_t entry : targets_[mod]) {
            std::vector<std::size_t>& mods = changed_by_[entry];
            // Mods are visited in rising order, so a look at the last one is enough to list a mod
            // once even if it targets the entry twice. Targets {4, 7} and {7} give 4: {0} and 7:
            // {0, 1}.
            if (mods.empty() || mods.back() != mod) mods.push_back(mod);
        }
}

void ModStack::CheckSharedEntries() {
    // Cleared before anything can return, so an early end leaves no words rather than those of a
    // former stack.
    checks_.clear();
    if (SharedEntries().empty()) return;
    ModCheck check;
    try {
        check = CheckMods(LoadHagSet(game_.HashFile()), game_.ArchiveFolder(), mods_);
    } catch (const std::exception&) {
        // The Game window then names the mods of each shared entry without
        // the check's words; the game was readable when it was opened, so a
        // failure here is the files changing underneath it.
        return;
    }
    // The check names a shared entry by its slot, the stack by its catalogue index; this map leads
    // from one to the other.
    std::map<std::size_t, std::size_t> entry_of_slot;
    for (std::size_t entry = 0; entry < game_.Entries().size(); ++entry) entry_of_slot[game_.Entries()[entry].slot] = entry;
    for (const SharedEntry& shared : check.shared)
        if (const auto found = entry_of_slot.find(shared.slot); found != entry_of_slot.end())
            checks_[found->second] = CheckWords(shared, mods_);
}

Catalogue ModStack::Shown() const {
    Catalogue shown = game_;
    std::vector<bool> taken(game_.Entries().size(), false);
    std::vector<LoadedMod> parts;
    // Tests before it decrements, so the unsigned counter ends at 0: three mods are visited as 2,
    // 1, 0, and an empty stack not at all.
    for (std::size_t mod = mods_.size(); mod-- > 0;) parts.push_back(EntriesShownOf(mods_[mod], targets_[mod], taken));
    // Each was checked alone when it was added, and no two parts share an
    // entry, so nothing is refused here.
    OverlayMods(shown, parts);
    return shown;
}

// The span points into changed_by_, so it must not be kept across a call that changes the stack.
// An entry no mod changes gives an empty one.
std::span<const std::size_t> ModStack::ModsOf(std::size_t entry) const {
    const auto found = changed_by_.find(entry);
    if (found == changed_by_.end()) return {};
    return found->second;
}

std::vector<std::size_t> ModStack::SharedEntries() const {
    std::vector<std::size_t> shared;
    for (const auto& [entry, mods] : changed_by_)
        if (mods.size() > 1) shared.push_back(entry);
    return shared;
}

const std::string& ModStack::CheckOf(std::size_t entry) const {
    // Static, so that the returned reference stays valid for an entry without words.
    static const std::string kNoWords;
    const auto found = checks_.find(entry);
    return found == checks_.end() ? kNoWords : found->second;
}

std::string SharedEntryCheck(const ModStack& stack, std::size_t entry) { return stack.CheckOf(entry); }

std::string SharedEntryText(const ModStack& stack, std::size_t entry) {
    const std::span<const std::size_t> mods = stack.ModsOf(entry);
    if (mods.size() < 2) return {};
    std::string text = "Changed by " + std::to_string(mods.size()) + " mods: ";
    for (std::size_t i = 0; i < mods.size(); ++i) text += (i == 0 ? "" : ", ") + stack.Mods()[mods[i]].path;
    // The list is in rising order, so back() is the mod whose entry Shown keeps. Mods a and b give
    // "Changed by 2 mods: a, b; shown as b changes it".
    text += "; shown as " + stack.Mods()[mods.back()].path + " changes it";
    if (const std::string check = SharedEntryCheck(stack, entry); !check.empty()) text += "; mod check: " + check;
    return text;
}

}  // namespace tharn
