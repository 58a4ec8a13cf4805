// SPDX-License-Identifier: MIT
// tharn diff A B: two games, a game and the same game with mods over it, or
// folders laid out as tharn hag extract lays a game out, compared entry by
// entry.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddDiffCommands(CommandSet& commands);

}  // namespace tharn::cli
