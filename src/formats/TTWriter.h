// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Palette.h"

namespace tharn {

// A picture to be stored as a TT tiled image: Width x Height palette indices,
// top row first, and a palette whose colour bytes hold 6-bit values (0 to 63)
// in the order blue, green, red, fourth byte.
struct TTPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
    TPalette Palette{};
};

// The bytes of a TT file that holds the picture cut into tiles of
// tileWidth x tileHeight: the 1056-byte header, then one tile record of
// tileWidth x tileHeight bytes per tile in tile-row order. The tiles of the
// last column and row reach past the picture where its size is not a multiple
// of the tile size; a tile cut at the right edge keeps its visible rows packed
// one after another from the start of its record. Unused bytes are 0.
// Throws std::invalid_argument for a negative size, a tile size below 1, a
// pixel count that is not Width x Height, or a colour byte above 63 (an 8-bit
// palette handed over by mistake would lose its top bits in every reader).
std::vector<std::uint8_t> EncodeTT(const TTPicture& picture, std::int32_t tileWidth, std::int32_t tileHeight);

// Writes EncodeTT's bytes to path; a failure to create or write throws
// CheckedError.
void SaveTT(const std::string& path, const TTPicture& picture, std::int32_t tileWidth, std::int32_t tileHeight);

}  // namespace tharn
