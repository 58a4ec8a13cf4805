// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

namespace tharn::cli {

// Not built yet.
int SceneCheck(const std::vector<std::string>&) { throw UsageError{"this command is not available yet"}; }

}  // namespace tharn::cli
