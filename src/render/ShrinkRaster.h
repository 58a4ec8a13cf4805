// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "render/Raster.h"

namespace tharn {

// The size of a picture of width x height shrunk, with its proportions, so
// that its longer side is longest_side: the shorter side rounded to the
// nearest pixel and at least 1. A picture whose longer side is already no
// longer keeps its size. longest_side must be at least 1.
struct ShrunkSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
ShrunkSize ShrunkSizeOf(std::int32_t width, std::int32_t height, std::int32_t longest_side);

// The picture shrunk to ShrunkSizeOf with a box filter: each pixel is the
// rounded mean of red, green and blue over the block of the picture it
// covers (blocks split by whole pixels, so the bytes are the same on every
// machine). Never enlarges. Throws std::invalid_argument for a longest_side
// below 1; an empty picture stays empty.
Raster ShrinkRaster(const Raster& picture, std::int32_t longest_side);

}  // namespace tharn
