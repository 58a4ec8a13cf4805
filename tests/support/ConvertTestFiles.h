// SPDX-License-Identifier: MIT
// Files the converter tests build and the BMP files they expect back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ByteOrder.h"
#include "common/Palette.h"
#include "support/BmpExpectations.h"
#include "support/TestSupport.h"

namespace tharn::test {

// The header fields of a TT file, in file order after Magic and the unused word.
struct TTDimensions {
    std::int32_t width, height, tiles_across, tiles_down, tile_width, tile_height;
};

// A palette whose byte k is k % 251: every byte differs from its neighbours.
inline TPalette CountingPalette() {
    TPalette palette{};
    for (int k = 0; k < kPaletteBytes; ++k) palette[k] = static_cast<std::uint8_t>(k % 251);
    return palette;
}

// A TT file: the 1056-byte header with the palette, then the tile data.
inline Bytes TTFile(const TTDimensions& d, const Bytes& tiles = {}, const TPalette& palette = CountingPalette()) {
    Bytes file;
    file.insert(file.end(), {0x20, 0x20, 0x54, 0x54});  // Magic "  TT"
    PutI32(file, 0x01020304);                          // unused field
    PutI32(file, d.width);                             // Width
    PutI32(file, d.height);                            // Height
    PutI32(file, d.tiles_across);                      // TilesAcross
    PutI32(file, d.tiles_down);                        // TilesDown
    PutI32(file, d.tile_width);                        // TileWidth
    PutI32(file, d.tile_height);                       // TileHeight
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), tiles.begin(), tiles.end());
    return file;
}

// The example COD image: width 3, height 2, pixels 00 02 04 / 08 80 01.
inline const Bytes kThreeByTwoCOD = {
    0x03, 0x00,        // width 3
    0x02, 0x00,        // height 2
    0x00, 0x02, 0x04,  // top row
    0x08, 0x80, 0x01,  // bottom row
};

}  // namespace tharn::test
