// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "scene/DEFTypes.h"

namespace tharn::samples {

// The sample scene "tower", in the game's usual 640 x 480: rails across the
// courtyard and hotspots over the tower's door and window, the well, the
// tree, the moon and the cart.
TDEF TowerScene(const std::string& artbase);

}  // namespace tharn::samples
