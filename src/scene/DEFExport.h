// SPDX-License-Identifier: MIT
// Unit DEFExport: ExportDEF, which writes a TDEF as scene definition text.
#pragma once

#include <string>
#include <vector>

#include "scene/DEFTypes.h"

namespace tharn {

// Empties lines, then appends the scene definition text of def, one entry a
// line, without line ends.
void ExportDEF(const TDEF& def, std::vector<std::string>& lines);

}  // namespace tharn
