// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "render/Raster.h"

namespace tharn {

// The factors by which a picture may be enlarged.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

// The most pixels an enlarged picture may have: 1 GiB of raster, 16384 x
// 16384, so that a large background at a large factor is refused instead of
// taking the machine's memory.
inline constexpr std::int64_t kMaxScaledPixels = std::int64_t{1} << 28;

// Whether a picture of width x height enlarged by factor stays within the
// toolkit's image limits (Limits::kMaxImageWidth x Limits::kMaxImageHeight)
// and kMaxScaledPixels.
bool ScaledSizeFits(std::int32_t width, std::int32_t height, int factor);

// The picture enlarged by factor with nearest-neighbour pixels: each pixel
// becomes a factor x factor block of its colour. Throws
// std::invalid_argument for a factor outside kMinScale to kMaxScale or a
// result that does not fit (ScaledSizeFits).
Raster ScaleRaster(const Raster& picture, int factor);

}  // namespace tharn
