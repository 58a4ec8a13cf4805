// SPDX-License-Identifier: MIT
// tharn's noun "scene": check, export and render a scene definition file.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddSceneCommands(CommandSet& commands);

}  // namespace tharn::cli
