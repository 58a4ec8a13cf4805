// SPDX-License-Identifier: MIT
// tharn game: the whole game at once (game export: files, PNGs and a web
// atlas of every scene).
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddGameCommands(CommandSet& commands);

}  // namespace tharn::cli
