// SPDX-License-Identifier: MIT
#include "viewer/ModStack.h"

#include <utility>

#include "mod/ModdedCatalogue.h"

namespace tharn {

namespace {

const char* const kShownAlreadyReason = "this mod is shown already";

// The mod with only the entries that later mods of the stack do not also
// change: the overlay of each entry is then the last mod's alone.
LoadedMod EntriesShownOf(const LoadedMod& mod, const std::vector<std::size_t>& targets,
                         std::vector<bool>& taken) {
    LoadedMod part = mod;
    part.package.entries.clear();
    for (std::size_t i = 0; i < mod.package.entries.size(); ++i) {
        if (taken[targets[i]]) continue;
        taken[targets[i]] = true;
        part.package.entries.push_back(mod.package.entries[i]);
    }
    return part;
}

}  // namespace

ModStack::ModStack(Catalogue game) : game_(std::move(game)) {}

std::vector<Refusal> ModStack::Add(LoadedMod mod) {
    for (const LoadedMod& shown : mods_)
        if (shown.path == mod.path) return {Refusal{kShownAlreadyReason, mod.path}};
    Catalogue alone = game_;
    std::vector<Refusal> problems = OverlayMod(alone, mod);
    if (!problems.empty()) return problems;
    std::vector<std::size_t> targets;
    for (const ModEntry& entry : mod.package.entries) targets.push_back(FindModdedEntry(game_, entry).Value());
    mods_.push_back(std::move(mod));
    targets_.push_back(std::move(targets));
    IndexEntries();
    return {};
}

void ModStack::Remove(std::size_t index) {
    if (index >= mods_.size()) return;
    mods_.erase(mods_.begin() + static_cast<std::ptrdiff_t>(index));
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(index));
    IndexEntries();
}

void ModStack::Clear() {
    mods_.clear();
    targets_.clear();
    changed_by_.clear();
}

std::vector<Refusal> ModStack::ReplaceGame(Catalogue game) {
    game_ = std::move(game);
    std::vector<LoadedMod> mods = std::move(mods_);
    Clear();
    std::vector<Refusal> problems;
    for (LoadedMod& mod : mods) {
        std::vector<Refusal> refused = Add(std::move(mod));
        problems.insert(problems.end(), refused.begin(), refused.end());
    }
    return problems;
}

void ModStack::IndexEntries() {
    changed_by_.clear();
    for (std::size_t mod = 0; mod < targets_.size(); ++mod)
        for (std::size_t entry : targets_[mod]) {
            std::vector<std::size_t>& mods = changed_by_[entry];
            if (mods.empty() || mods.back() != mod) mods.push_back(mod);
        }
}

Catalogue ModStack::Shown() const {
    Catalogue shown = game_;
    std::vector<bool> taken(game_.Entries().size(), false);
    std::vector<LoadedMod> parts;
    for (std::size_t mod = mods_.size(); mod-- > 0;) parts.push_back(EntriesShownOf(mods_[mod], targets_[mod], taken));
    // Each was checked alone when it was added, and no two parts share an
    // entry, so nothing is refused here.
    OverlayMods(shown, parts);
    return shown;
}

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

std::string SharedEntryCheck(const ModStack&, std::size_t) {
    // The place of `tharn mod check`'s verdict on the entry (the same new
    // bytes, mergeable, or the conflict with what each mod changes), once
    // its core in src/mod can be called here.
    return {};
}

std::string SharedEntryText(const ModStack& stack, std::size_t entry) {
    const std::span<const std::size_t> mods = stack.ModsOf(entry);
    if (mods.size() < 2) return {};
    std::string text = "Changed by " + std::to_string(mods.size()) + " mods: ";
    for (std::size_t i = 0; i < mods.size(); ++i) text += (i == 0 ? "" : ", ") + stack.Mods()[mods[i]].path;
    text += "; shown as " + stack.Mods()[mods.back()].path + " changes it";
    if (const std::string check = SharedEntryCheck(stack, entry); !check.empty()) text += "; mod check: " + check;
    return text;
}

}  // namespace tharn
