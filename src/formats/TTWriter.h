// SPDX-License-Identifier: MIT
// The TT writer: a TTImage back to its bytes, and a builder of new files
// from a plain picture.
//
// Error rule of every writer in src/formats: a model that cannot be written
// (a field out of range, sizes that disagree, a header that would make the
// file one of another format) is an expected failure: it comes back as a
// Refusal with its reason, before anything is written. Only the Save
// functions' I/O throws, as CheckedError naming the file being written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/Result.h"
#include "formats/TTFormat.h"

namespace tharn {

// The bytes of the TT file the image holds: the header as it stands, then
// one tile record of TileWidth x TileHeight bytes per tile in tile-row
// order, each the visible rows of the picture packed from its start and
// then its share of TileLeftovers, then Trailing. An image that ReadTTImage
// filled and nobody changed gives its file back byte for byte. Refused: a
// header of another format (JudgeTTHeader's kNotThisFormat: Magic, a
// negative size, a tile size below 1; a header beyond the Limits is
// written), Pixels that are not Width x Height, TileLeftovers of another length than
// TileLeftoverBytes(Header), and a pixel that no tile covers holding
// anything but 0 (it could not be stored).
Result<std::vector<std::uint8_t>> EncodeTT(const TTImage& image);

// Writes EncodeTT's bytes to path. A refused image writes nothing; a
// failure to create or write throws CheckedError.
Result<void> SaveTT(const std::string& path, const TTImage& image);

// A picture to be stored as a new TT tiled image: Width x Height palette
// indices, top row first, and a palette whose colour bytes hold 6-bit values
// (0 to 63) in the order blue, green, red, fourth byte.
struct TTPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
    TPalette Palette{};
};

// The TTImage of the picture cut into tiles of tile_width x tile_height:
// as many tile columns and rows as cover it, header bytes 4 to 7 zero, and
// the unused bytes of the tiles cut at the right and bottom edges zero.
// Refused: a negative size, a tile size below 1, a pixel count that is not
// Width x Height, and a colour byte above 63 (an 8-bit palette handed over
// by mistake would lose its top bits in every reader).
Result<TTImage> BuildTTImage(const TTPicture& picture, std::int32_t tile_width, std::int32_t tile_height);

// EncodeTT of BuildTTImage.
Result<std::vector<std::uint8_t>> EncodeTT(const TTPicture& picture, std::int32_t tile_width,
                                           std::int32_t tile_height);

}  // namespace tharn
