// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "render/Raster.h"

namespace tharn::test {

using Point = std::pair<std::int32_t, std::int32_t>;
using Points = std::set<Point>;

// The pixels of the raster that hold the colour.
inline Points PixelsOf(const Raster& raster, TColorRGB color) {
    Points points;
    for (std::int32_t y = 0; y < raster.Height(); ++y)
        for (std::int32_t x = 0; x < raster.Width(); ++x)
            if (raster.Pixel(x, y) == color) points.insert({x, y});
    return points;
}

// The pixels that differ from the background colour.
inline Points PaintedPixels(const Raster& raster, TColorRGB background = kWhite) {
    Points points;
    for (std::int32_t y = 0; y < raster.Height(); ++y)
        for (std::int32_t x = 0; x < raster.Width(); ++x)
            if (raster.Pixel(x, y) != background) points.insert({x, y});
    return points;
}

}  // namespace tharn::test
