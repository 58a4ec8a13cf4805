// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "scene/DEFTypes.h"

namespace tharn::samples {

// The sample scene "hall": its background is the TT picture named by
// artbase, its rails run along the floor, and its hotspots lie over the door,
// the window, the picture on the wall, the table, the vase, the lamp, the
// chair and the rug. The picture's prep uses the bytes that stand for
// umlauts and sharp s.
TDEF HallScene(const std::string& artbase);

// The scene definition text of def as ExportDEF lays it out, each line
// ended by LF.
std::string SceneText(const TDEF& def);

}  // namespace tharn::samples
