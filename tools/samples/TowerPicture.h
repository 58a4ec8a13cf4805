// SPDX-License-Identifier: MIT
#pragma once

#include "formats/TTWriter.h"

namespace tharn::samples {

// The second sample scene's background, 640 x 480 with a 6-bit palette: a
// night sky with a moon and stars over a courtyard of cobbles, a stone tower
// with a door and a lit window, a well, a tree and a hand cart.
TTPicture DrawTowerPicture();

}  // namespace tharn::samples
