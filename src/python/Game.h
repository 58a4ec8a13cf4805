// SPDX-License-Identifier: MIT
// What the Python objects Game and Entry hold: a catalogue that stays alive
// while any entry, model or input of it does, and the mod it shows.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/Catalogue.h"

namespace tharn::python {

struct GameState {
    std::string hash_file;
    std::string archive_folder;  // empty: the hash file's own
    Catalogue catalogue;
    std::string mod;  // the mod's path when one is shown over the game
};

using SharedGame = std::shared_ptr<GameState>;

// One entry of a game; it keeps the game alive.
struct GameEntry {
    SharedGame game;
    std::size_t index = 0;
    const CatalogueEntry& Record() const { return game->catalogue.Entries()[index]; }
};

// The archive folder as the archive commands take it: the hash file's own
// folder unless one was named.
std::string ArchiveFolderOf(const GameState& game);

}  // namespace tharn::python
