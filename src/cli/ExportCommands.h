// SPDX-License-Identifier: MIT
// tharn export and tharn import: the PNG round trip of TT, COD and SS files.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddExportCommands(CommandSet& commands);

}  // namespace tharn::cli
