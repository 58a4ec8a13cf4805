// SPDX-License-Identifier: MIT
// The mods that the Game window shows over a game at once, in the order
// they were opened, as a load order: an entry that several of them change
// shows the last one's bytes, and is known as shared, where `tharn mod
// apply` would refuse the pair. Nothing is written; each mod is checked
// alone against the game, as OverlayMod checks it, and the shared entries
// are checked as `tharn mod check` checks them once each time the stack
// changes, not each time a row is painted.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "common/Result.h"
#include "mod/ModFile.h"

namespace tharn {

class ModStack {
public:
    // The game as its archives hold it.
    explicit ModStack(Catalogue game);

    const Catalogue& Game() const { return game_; }
    const std::vector<LoadedMod>& Mods() const { return mods_; }
    bool Empty() const { return mods_.empty(); }

    // Puts the mod on top. Refused, the stack as it was, with one problem
    // per entry that does not fit the game (OverlayMod's), or when a mod of
    // that path is shown already.
    std::vector<Refusal> Add(LoadedMod mod);
    // Takes one mod off (an index into Mods()), or all of them.
    void Remove(std::size_t index);
    void Clear();
    // The game read again: each mod is put over it again, in its place;
    // those that no longer fit are taken off and their problems given.
    std::vector<Refusal> ReplaceGame(Catalogue game);

    // The game with every mod over it (Catalogue::OverlayEntry): each entry
    // that several change reads the bytes of the last of them.
    Catalogue Shown() const;

    // The mods (indices into Mods(), in their order) that change the
    // catalogue entry; empty for an entry that no mod changes.
    std::span<const std::size_t> ModsOf(std::size_t entry) const;
    // The catalogue entries that two or more mods change, in catalogue order.
    std::vector<std::size_t> SharedEntries() const;
    // What `tharn mod check` says of a shared entry (SharedEntryCheck);
    // empty for an entry that is not shared or that the check could not read.
    const std::string& CheckOf(std::size_t entry) const;

private:
    // Add without checking the shared entries again.
    std::vector<Refusal> Put(LoadedMod mod);
    void IndexEntries();
    void CheckSharedEntries();

    Catalogue game_;
    std::vector<LoadedMod> mods_;
    // Per mod, per entry of its package: the catalogue entry it changes.
    std::vector<std::vector<std::size_t>> targets_;
    std::map<std::size_t, std::vector<std::size_t>> changed_by_;
    // Per shared entry: the mod check's words on it.
    std::map<std::size_t, std::string> checks_;
};

// What `tharn mod check` says of an entry that several mods of the stack
// change, in its own words (PairVerdictLines): "the same new bytes, no
// conflict", "mergeable", or "conflict: " and what each mod changes there.
// With two mods, the words alone; with more, each line after the names of
// its pair ("A and B: mergeable"); lines are joined by "; ". Empty when the
// check throws or cannot read the entry: the Game window then says only
// which mods change the entry and whose bytes it shows.
std::string SharedEntryCheck(const ModStack& stack, std::size_t entry);

// How the Game window describes an entry that several mods change, for the
// eye (tool tip) and a screen reader (description) alike: "Changed by 2
// mods: A, B; shown as B changes it", then the mod check's words when there
// are any. Mods are named by their paths as opened.
std::string SharedEntryText(const ModStack& stack, std::size_t entry);

}  // namespace tharn
