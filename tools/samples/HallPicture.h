// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "formats/TTWriter.h"

namespace tharn::samples {

// The sample scene's background, 320 x 200 with a 6-bit palette: a hall with
// a ceiling lamp, a striped back wall, a window onto hills under an evening
// sky, a framed picture of a mountain and a pyramid, a panelled door, a table
// with a vase of flowers, a chair, a rug and a chequered floor in perspective.
TTPicture DrawHallPicture();

// The walk layer of the same scene, 320 x 200, one byte a pixel: bit 0 set
// where one may walk, bit 1, 2 or 3 for the near, middle and far floor band,
// bit 4 in front of the door (the way out); 0 on the walls and under the
// furniture.
std::vector<std::uint8_t> DrawHallLayer();

}  // namespace tharn::samples
