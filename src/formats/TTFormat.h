// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "common/ImageMemory.h"
#include "common/Input.h"
#include "common/Palette.h"

namespace tharn {

// The 1056-byte header of a TT tiled image.
inline constexpr std::size_t kTTHeaderSize = 1056;
inline constexpr std::int32_t kTTMagic = 0x54542020;  // bytes 20 20 54 54

struct TTTHeader {
    std::int32_t Magic = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t TilesAcross = 0;
    std::int32_t TilesDown = 0;
    std::int32_t TileWidth = 0;
    std::int32_t TileHeight = 0;
    TPalette Palette{};
};

// Reads the header from the start of the input into header. True when all
// 1056 bytes were read, Magic is right and the dimensions can be converted
// (0 <= Width <= 65532, 0 <= Height <= 65535, and tile sizes of at least 1
// when any tile is to be read), and the image holds no more bytes than the
// tile data the header promises or 1 MiB, whichever is more. A device
// failure throws CheckedError.
bool CheckTTHeader(Input& input, TTTHeader& header);

// Reads every tile record behind a header that passed CheckTTHeader and
// returns the image, Width x Height bytes, top row first; pixels that no
// tile covers are 0. Writes nothing to the console. Throws
// CheckedError when the tile data ends early (checked against the input's
// size before anything is allocated) or a read fails.
std::vector<std::uint8_t> AssembleTiles(Input& input, const TTTHeader& header);

// AssembleTiles into ImageMemory, for a converter that writes the picture
// out whole: the same checks, reads and placement.
ImageMemory AssembleTilesToImageMemory(Input& input, const TTTHeader& header);

// Copies the visible part of one tile (TileWidth x TileHeight bytes), whose
// top-left corner is (x, y), into the image (Width x Height bytes). Reads and
// writes only inside those two buffers, whatever the header holds.
void PlaceTile(const std::uint8_t* tile, std::uint8_t* image, std::int64_t x, std::int64_t y, const TTTHeader& header);

}  // namespace tharn
