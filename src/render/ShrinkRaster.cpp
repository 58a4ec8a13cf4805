// SPDX-License-Identifier: MIT
#include "render/ShrinkRaster.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tharn {

namespace {

// The shorter side scaled as the longer goes from longer to longest_side.
std::int32_t ScaledSide(std::int32_t shorter, std::int32_t longer, std::int32_t longest_side) {
    const std::int64_t rounded = (std::int64_t{shorter} * longest_side + longer / 2) / longer;
    return static_cast<std::int32_t>(rounded < 1 ? 1 : rounded);
}

// Where each pixel of the shrunk side starts in the picture's side; one
// more entry, the side's size, ends the last block. Every block holds at
// least one pixel, since the shrunk side is never longer.
std::vector<std::int32_t> BlockStarts(std::int32_t side, std::int32_t shrunk) {
    std::vector<std::int32_t> starts(static_cast<std::size_t>(shrunk) + 1);
    for (std::int32_t i = 0; i <= shrunk; ++i)
        starts[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::int64_t{i} * side / shrunk);
    return starts;
}

std::uint32_t Mean(const std::uint64_t sums[3], std::uint64_t count) {
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel)
        colour = (colour << 8) | static_cast<std::uint32_t>((sums[channel] + count / 2) / count);
    return colour;
}

}  // namespace

ShrunkSize ShrunkSizeOf(std::int32_t width, std::int32_t height, std::int32_t longest_side) {
    if (longest_side < 1) throw std::invalid_argument("a shrunk picture's side must be at least 1");
    if (width <= longest_side && height <= longest_side) return {width, height};
    if (width >= height) return {longest_side, ScaledSide(height, width, longest_side)};
    return {ScaledSide(width, height, longest_side), longest_side};
}

Raster ShrinkRaster(const Raster& picture, std::int32_t longest_side) {
    const ShrunkSize size = ShrunkSizeOf(picture.Width(), picture.Height(), longest_side);
    Raster shrunk(size.width, size.height);
    if (shrunk.Empty()) return shrunk;
    const std::vector<std::int32_t> columns = BlockStarts(picture.Width(), size.width);
    const std::vector<std::int32_t> rows = BlockStarts(picture.Height(), size.height);
    // The sums of one row of blocks, red, green and blue per shrunk column.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(size.width) * 3);
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::int32_t top = rows[static_cast<std::size_t>(y)];
        const std::int32_t bottom = rows[static_cast<std::size_t>(y) + 1];
        for (std::int32_t source_y = top; source_y < bottom; ++source_y) {
            const std::uint32_t* source = picture.Row(source_y);
            for (std::int32_t x = 0; x < size.width; ++x) {
                std::uint64_t* sum = &sums[static_cast<std::size_t>(x) * 3];
                for (std::int32_t source_x = columns[static_cast<std::size_t>(x)];
                     source_x < columns[static_cast<std::size_t>(x) + 1]; ++source_x) {
                    sum[0] += (source[source_x] >> 16) & 0xFFu;
                    sum[1] += (source[source_x] >> 8) & 0xFFu;
                    sum[2] += source[source_x] & 0xFFu;
                }
            }
        }
        std::uint32_t* target = shrunk.Row(y);
        for (std::int32_t x = 0; x < size.width; ++x) {
            const std::uint64_t count = std::uint64_t(bottom - top) *
                                        std::uint64_t(columns[static_cast<std::size_t>(x) + 1] -
                                                      columns[static_cast<std::size_t>(x)]);
            target[x] = Raster::ToPixel(Mean(&sums[static_cast<std::size_t>(x) * 3], count));
        }
    }
    return shrunk;
}

}  // namespace tharn
