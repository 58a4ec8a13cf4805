// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace tharn::samples {

// The walk layer of the sample scene, 320 x 200, one byte a pixel: bit 0 set
// where one may walk, bit 1, 2 or 3 for the near, middle and far floor band,
// bit 4 in front of the door (the way out); 0 on the walls and under the
// furniture.
std::vector<std::uint8_t> DrawHallLayer();

}  // namespace tharn::samples
