// SPDX-License-Identifier: MIT
// TT tiled images: the header record, the model of a whole file, and the
// reading steps that tiledump and the viewer's LoadTT share. Nothing here
// prints; expected failures are verdicts, checked ones throw CheckedError.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/ImageMemory.h"
#include "common/Input.h"
#include "common/Palette.h"
#include "formats/HeaderVerdict.h"
#include "formats/PixelBand.h"

namespace tharn {

// The 1056-byte header of a TT tiled image.
inline constexpr std::size_t kTTHeaderSize = 1056;
inline constexpr std::int32_t kTTMagic = 0x54542020;  // bytes 20 20 54 54

struct TTTHeader {
    std::int32_t Magic = 0;
    std::array<std::uint8_t, 4> Bytes4To7{};  // read by no reader; kept as stored
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t TilesAcross = 0;
    std::int32_t TilesDown = 0;
    std::int32_t TileWidth = 0;
    std::int32_t TileHeight = 0;
    // As stored: 6-bit blue, green and red, and the fourth byte. Readers
    // scale a copy (ScalePalette) to show it.
    TPalette Palette{};
};

// A whole TT file, every byte of it: what ReadTTImage fills and EncodeTT
// (formats/TTWriter.h) writes. Written unchanged, it gives the file back
// byte for byte; changed pixels go into their tiles.
struct TTImage {
    TTTHeader Header;
    // Width x Height palette indices, top row first, as AssembleTiles gives
    // them: 0 where no tile covers the picture.
    std::vector<std::uint8_t> Pixels;
    // The bytes of the tile records that the picture does not take, in file
    // order: of each record the bytes behind its visible rows (the unused
    // end of a tile cut at an edge; all of a tile outside the picture).
    std::vector<std::uint8_t> TileLeftovers;
    // The bytes after the last tile record.
    std::vector<std::uint8_t> Trailing;
};

// Reads the header from the start of the input into header and judges it:
// kNotThisFormat when fewer than 1056 bytes were read, Magic is wrong, a
// size is negative or tiles are to be read with a tile size below 1;
// kTooLarge when Width is above 65532 or Height above 65535, or when the
// image holds more bytes than both the tile data the header promises and
// 1 MiB. A device failure throws CheckedError.
HeaderVerdict ExamineTTHeader(Input& input, TTTHeader& header);

// The described check: ExamineTTHeader's verdict is kValid.
bool CheckTTHeader(Input& input, TTTHeader& header);

// The same judgement of a header already in memory.
HeaderVerdict JudgeTTHeader(const TTTHeader& header);

// Reads every tile record behind a header that passed CheckTTHeader and
// returns the image, Width x Height bytes, top row first; pixels that no
// tile covers are 0. Throws CheckedError when the tile data ends early
// (checked against the input's size before anything is allocated) or a
// read fails.
std::vector<std::uint8_t> AssembleTiles(Input& input, const TTTHeader& header);

// AssembleTiles into ImageMemory, for a converter that writes the picture
// out whole: the same checks, reads and placement.
ImageMemory AssembleTilesToImageMemory(Input& input, const TTTHeader& header);

// The picture behind a header that passed CheckTTHeader, one band of tile
// rows at a time, for a converter that writes it row by row: it holds one
// band (Width x TileHeight bytes at most), never the whole picture, and
// reads each tile record once when rows are asked for from the bottom up.
// The rows are those AssembleTiles gives. The constructor throws CheckedError
// when the tile data ends early, before anything is allocated; a failed read
// throws from Row.
class TTRowReader {
public:
    TTRowReader(Input& input, const TTTHeader& header);
    // The Width pixels of row y (0 <= y < Height), valid until the next call.
    const std::uint8_t* Row(std::int64_t y);
    // The rows that stand together with row y (0 <= y < Height): its band
    // of tile rows, or all the blank rows below the last tile row. Valid
    // until the next call.
    PixelBand Band(std::int64_t y);

private:
    void ReadBand(std::int64_t band);

    Input& input_;
    const TTTHeader& header_;
    bool has_tiles_;
    std::int64_t tile_rows_;  // the picture rows the tile records reach
    std::vector<std::uint8_t> band_;
    // Tile records of a band, read together; page-aligned, as the system's
    // copies from the file cache slow down when the destination stands a
    // few bytes ahead of the source in its page.
    std::optional<ImageMemory> records_;
    std::vector<std::uint8_t> blank_row_;  // the rows below the last tile row
    std::int64_t current_band_ = -1;
};

// Copies the visible part of one tile (TileWidth x TileHeight bytes), whose
// top-left corner is (x, y), into the image (Width x Height bytes). Reads and
// writes only inside those two buffers, whatever the header holds.
void PlaceTile(const std::uint8_t* tile, std::uint8_t* image, std::int64_t x, std::int64_t y, const TTTHeader& header);

// The visible part of the tile record whose top-left corner on the grid is
// (x, y): its rows stand packed, width bytes apart, at the start of the
// record. 0 x 0 for a tile outside the picture.
struct TileSpan {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
TileSpan VisibleTileSpan(const TTTHeader& header, std::int64_t x, std::int64_t y);

// The whole file: ExamineTTHeader, then the tiles with their leftovers and
// the bytes behind them. On any verdict but kValid image is left as it was.
// Throws CheckedError as AssembleTiles does.
HeaderVerdict ReadTTImage(Input& input, TTImage& image);

// The bytes of tile data the header promises: TilesAcross x TilesDown
// records of TileWidth x TileHeight bytes; 0 when no tile is read, and
// UINT64_MAX when the count does not fit in 64 bits.
std::uint64_t TileDataBytes(const TTTHeader& header);

// How many of those bytes the picture does not take: TTImage::TileLeftovers'
// length for the header (UINT64_MAX along with TileDataBytes).
std::uint64_t TileLeftoverBytes(const TTTHeader& header);

}  // namespace tharn
