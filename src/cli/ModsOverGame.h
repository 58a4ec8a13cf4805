// SPDX-License-Identifier: MIT
// What the commands that show a game as mods change it (game export, text
// export) share: the mods read and laid over the catalogue, their refusals
// printed as tharn mod apply prints them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tharn::cli {

// A mod laid over the game, as pages and summaries name it.
struct LaidMod {
    std::string path;
    std::string name;
    std::string version;
};

// Lays the mods at paths over the catalogue, in their order, checked as
// tharn mod apply checks them (two that change one entry are refused). The
// mods laid, or nothing after the refusals were printed, one line each.
std::optional<std::vector<LaidMod>> LayModsOver(Catalogue& catalogue, const std::vector<std::string>& paths);

}  // namespace tharn::cli
