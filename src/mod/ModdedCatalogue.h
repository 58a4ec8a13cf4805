// SPDX-License-Identifier: MIT
// A mod shown over a game without writing anything: the catalogue's entries
// that the mod changes read the mod's decoded bytes (Catalogue::OverlayEntry),
// so everything that reads a Catalogue or a CatalogueAssets shows the modded
// game.
#pragma once

#include <span>
#include <vector>

#include "catalogue/Catalogue.h"
#include "mod/ModFile.h"
#include "mod/ModProblem.h"

namespace tharn {

// The viewer's Qt code includes this header, so it brings in nothing of
// archive/ (HagSet's field "slots" is a Qt macro).
//
// Checks every entry of each mod against the catalogue as apply does (the
// entry is there and holds the bytes the mod was made against, the member
// decodes, no two mods change one entry: each mod is made against the game
// as it is, not as an earlier mod leaves it) and, when none fails,
// overlays them all. Gives the problems, one per entry; with any, the
// catalogue is left as it was.
std::vector<Refusal> OverlayMods(Catalogue& catalogue, std::span<const LoadedMod> mods);
// The same for one mod.
std::vector<Refusal> OverlayMod(Catalogue& catalogue, const LoadedMod& mod);

// The catalogue entry that a mod's entry changes, found as apply finds its
// slot (archive and name in any letter case, the slot preferred); refused,
// saying which, when the game has no such archive or entry.
Result<std::size_t> FindModdedEntry(const Catalogue& catalogue, const ModEntry& entry);

}  // namespace tharn
