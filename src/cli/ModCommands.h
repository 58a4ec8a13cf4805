// SPDX-License-Identifier: MIT
// tharn's noun "mod": make a mod package of changed files, tell what one
// holds, apply mods to a game and take one back out.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddModCommands(CommandSet& commands);

}  // namespace tharn::cli
