// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/ByteOrder.h"
#include "render/Raster.h"

namespace tharn::test {

// A TT picture for tests: the header's sizes, a palette of 6-bit colours and
// the pixels as palette indexes, from which EncodeTT makes the file's bytes
// with tiles in tile-row order and the visible part of right-edge tiles
// packed, as the format stores them.
struct TTPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tile_width = 1;
    std::int32_t tile_height = 1;
    std::array<std::uint8_t, 1024> palette{};  // blue, green, red, fourth byte
    std::vector<std::uint8_t> pixels;          // width x height, top row first

    std::uint8_t IndexAt(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // The true colour that a loader must give the pixel: each 6-bit
    // component shifted left by two within its byte.
    TColorRGB ColorAt(std::int32_t x, std::int32_t y) const {
        const std::size_t entry = 4u * IndexAt(x, y);
        auto scaled = [&](std::size_t offset) { return TColorRGB{static_cast<std::uint8_t>(palette[entry + offset] << 2)}; };
        return (scaled(2) << 16) | (scaled(1) << 8) | scaled(0);
    }
    std::int32_t TilesAcross() const { return (width + tile_width - 1) / tile_width; }
    std::int32_t TilesDown() const { return (height + tile_height - 1) / tile_height; }
};

// A picture whose every pixel and palette entry differ from their neighbours.
inline TTPicture PatternPicture(std::int32_t width, std::int32_t height, std::int32_t tile_width, std::int32_t tile_height) {
    TTPicture picture{width, height, tile_width, tile_height, {}, {}};
    for (int entry = 0; entry < 256; ++entry) {
        picture.palette[4u * entry + 0] = static_cast<std::uint8_t>(entry % 64);             // blue
        picture.palette[4u * entry + 1] = static_cast<std::uint8_t>((entry * 3 + 1) % 64);   // green
        picture.palette[4u * entry + 2] = static_cast<std::uint8_t>((entry * 7 + 2) % 64);   // red
        picture.palette[4u * entry + 3] = static_cast<std::uint8_t>(entry);                  // not a colour
    }
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) picture.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
    return picture;
}

// The file's bytes; the last missing_tiles tile records are left out.
inline std::vector<std::uint8_t> EncodeTT(const TTPicture& picture, int missing_tiles = 0) {
    std::vector<std::uint8_t> bytes = {0x20, 0x20, 0x54, 0x54};  // Magic
    PutU32(bytes, 0);                                             // not read
    PutI32(bytes, picture.width);
    PutI32(bytes, picture.height);
    PutI32(bytes, picture.TilesAcross());
    PutI32(bytes, picture.TilesDown());
    PutI32(bytes, picture.tile_width);
    PutI32(bytes, picture.tile_height);
    bytes.insert(bytes.end(), picture.palette.begin(), picture.palette.end());
    const int tiles = picture.TilesAcross() * picture.TilesDown() - missing_tiles;
    for (int tile = 0; tile < tiles; ++tile) {
        const std::int32_t left = tile % picture.TilesAcross() * picture.tile_width;
        const std::int32_t top = tile / picture.TilesAcross() * picture.tile_height;
        const std::int32_t visible_width =
            left + picture.tile_width > picture.width ? picture.width % picture.tile_width : picture.tile_width;
        const std::int32_t visible_height =
            top + picture.tile_height > picture.height ? picture.height % picture.tile_height : picture.tile_height;
        std::vector<std::uint8_t> record(static_cast<std::size_t>(picture.tile_width * picture.tile_height), 0xEE);
        for (std::int32_t row = 0; row < visible_height; ++row)
            for (std::int32_t column = 0; column < visible_width; ++column)
                record[static_cast<std::size_t>(row * visible_width + column)] = picture.IndexAt(left + column, top + row);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

}  // namespace tharn::test
