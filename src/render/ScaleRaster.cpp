// SPDX-License-Identifier: MIT
#include "render/ScaleRaster.h"

#include <algorithm>
#include <stdexcept>

#include "common/Limits.h"

namespace tharn {

// Enlarges a raster by a whole factor, with the size checked in 64 bits before the result is
// allocated.
bool ScaledSizeFits(std::int32_t width, std::int32_t height, int factor) {
    // Widening comes before the multiplication, since a 32-bit product such as 2^30 x 8 would
    // overflow.
    const std::int64_t scaled_width = std::int64_t{width} * factor;
    const std::int64_t scaled_height = std::int64_t{height} * factor;
    return scaled_width <= Limits::kMaxImageWidth && scaled_height <= Limits::kMaxImageHeight &&
           scaled_width * scaled_height <= kMaxScaledPixels;
}

Raster ScaleRaster(const Raster& picture, int factor) {
    if (factor < kMinScale || factor > kMaxScale) throw std::invalid_argument("scale factor outside 1 to 8");
    // Has to precede the constructor below, which multiplies in plain int and allocates the
    // pixels.
    if (!ScaledSizeFits(picture.Width(), picture.Height(), factor))
        throw std::invalid_argument("scaled picture over the image limits");
    Raster scaled(picture.Width() * factor, picture.Height() * factor);
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* source = picture.Row(y);
        // With factor 3, source row 2 fills row 6 here, and the copies go to rows 7 and 8.
        std::uint32_t* first = scaled.Row(y * factor);
        for (std::int32_t x = 0; x < picture.Width(); ++x) std::fill_n(first + x * factor, factor, source[x]);
        // The other rows of the block are copies of the first.
        for (int copy = 1; copy < factor; ++copy) std::copy_n(first, scaled.Width(), scaled.Row(y * factor + copy));
    }
    return scaled;
}

}  // namespace tharn
