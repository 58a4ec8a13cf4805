// SPDX-License-Identifier: MIT
// tharn text: the game's player-visible texts out to translators (PO, POT,
// CSV) and their translations back in, as changed scenes or a mod.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddTextCommands(CommandSet& commands);

}  // namespace tharn::cli
