// SPDX-License-Identifier: MIT
// Small scene models for the tests of drawing, hit testing and editing.
#pragma once

#include <cstdint>

#include "scene/DEFTypes.h"

namespace tharn::test {

// A hotspot of the rectangle from (x1, y1) to (x2, y2), every other key at
// its default.
inline THotspot HotspotRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    THotspot hotspot;
    hotspot.x1 = x1;
    hotspot.y1 = y1;
    hotspot.x2 = x2;
    hotspot.y2 = y2;
    return hotspot;
}

}  // namespace tharn::test
