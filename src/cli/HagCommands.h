// SPDX-License-Identifier: MIT
// tharn's noun "hag": list, extract and replace the entries of a hash file
// and its HAG archives.
#pragma once

#include "cli/CommandSet.h"

namespace tharn::cli {

void AddHagCommands(CommandSet& commands);

}  // namespace tharn::cli
