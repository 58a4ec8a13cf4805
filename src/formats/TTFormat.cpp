// SPDX-License-Identifier: MIT
#include "formats/TTFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/Limits.h"

namespace tharn {

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// An image this small may always be allocated, whatever the header promises:
// a file with few or no tiles still gets its zero-filled picture.
constexpr std::uint64_t kImageBytesAlwaysAllowed = 1024 * 1024;

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kSaturated / a) return kSaturated;
    return a * b;
}

bool TilesToRead(const TTTHeader& header) { return header.TilesAcross > 0 && header.TilesDown > 0; }

// The bytes of tile data the header promises; 0 when no tile is read, and
// kSaturated when the count does not fit in 64 bits.
std::uint64_t PromisedTileBytes(const TTTHeader& header) {
    if (!TilesToRead(header) || header.TileWidth < 1 || header.TileHeight < 1) return 0;
    std::uint64_t bytes = SaturatingProduct(static_cast<std::uint64_t>(header.TilesAcross),
                                            static_cast<std::uint64_t>(header.TilesDown));
    bytes = SaturatingProduct(bytes, static_cast<std::uint64_t>(header.TileWidth));
    return SaturatingProduct(bytes, static_cast<std::uint64_t>(header.TileHeight));
}

std::uint64_t ImageBytes(const TTTHeader& header) {
    if (header.Width <= 0 || header.Height <= 0) return 0;
    return static_cast<std::uint64_t>(header.Width) * static_cast<std::uint64_t>(header.Height);
}

// True when the picture can be written as a BMP file and its tiles can be
// placed. Beyond the format's own test this rejects an image larger than
// both the tile data the header promises and 1 MiB: a well-formed file's
// tiles cover its image, so a larger picture could only be made of zero
// bytes, and a small hostile header must not make the reader allocate and
// write it.
bool DimensionsUsable(const TTTHeader& header) {
    if (header.Width < 0 || header.Width > Limits::kMaxImageWidth) return false;
    if (header.Height < 0 || header.Height > Limits::kMaxImageHeight) return false;
    if (TilesToRead(header) && (header.TileWidth < 1 || header.TileHeight < 1)) return false;
    return ImageBytes(header) <= std::max(PromisedTileBytes(header), kImageBytesAlwaysAllowed);
}

}  // namespace

bool CheckTTHeader(Input& input, TTTHeader& header) {
    std::uint8_t bytes[kTTHeaderSize] = {};
    input.Seek(0);
    std::size_t got = input.ReadSome(bytes, sizeof bytes);
    header.Magic = GetI32(bytes + 0);
    // Bytes 4 to 7 are not used.
    header.Width = GetI32(bytes + 8);
    header.Height = GetI32(bytes + 12);
    header.TilesAcross = GetI32(bytes + 16);
    header.TilesDown = GetI32(bytes + 20);
    header.TileWidth = GetI32(bytes + 24);
    header.TileHeight = GetI32(bytes + 28);
    std::memcpy(header.Palette.data(), bytes + 32, header.Palette.size());
    return got == kTTHeaderSize && header.Magic == kTTMagic && DimensionsUsable(header);
}

namespace {

// Compared before anything is allocated, so that a header cannot ask for
// more memory than its file could fill.
void CheckTileDataPresent(Input& input, const TTTHeader& header) {
    if (PromisedTileBytes(header) > input.Remaining()) throw CheckedError(input.Name(), kUnexpectedEndOfFile);
}

// Reads every tile record with one read each into one reused tile buffer
// and places it in the image of Width x Height bytes.
void ReadAndPlaceTiles(Input& input, const TTTHeader& header, std::uint8_t* image) {
    if (PromisedTileBytes(header) == 0) return;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(header.TileWidth) *
                                   static_cast<std::size_t>(header.TileHeight));
    for (std::int64_t j = 0; j < header.TilesDown; ++j)
        for (std::int64_t i = 0; i < header.TilesAcross; ++i) {
            input.ReadExact(tile.data(), tile.size());
            PlaceTile(tile.data(), image, i * header.TileWidth, j * header.TileHeight, header);
        }
}

}  // namespace

std::vector<std::uint8_t> AssembleTiles(Input& input, const TTTHeader& header) {
    CheckTileDataPresent(input, header);
    std::vector<std::uint8_t> image = MakeImageVector(ImageBytes(header));
    ReadAndPlaceTiles(input, header, image.data());
    return image;
}

ImageMemory AssembleTilesToImageMemory(Input& input, const TTTHeader& header) {
    CheckTileDataPresent(input, header);
    ImageMemory image(ImageBytes(header));
    ReadAndPlaceTiles(input, header, image.data());
    return image;
}

void PlaceTile(const std::uint8_t* tile, std::uint8_t* image, std::int64_t x, std::int64_t y, const TTTHeader& header) {
    const std::int64_t width = header.Width;
    const std::int64_t height = header.Height;
    if (header.TileWidth < 1 || header.TileHeight < 1) return;
    // A tile that starts outside the picture contributes nothing.
    if (x < 0 || y < 0 || x >= width || y >= height) return;

    // A tile cut at the right edge stores its visible rows packed, d bytes
    // apart; the tests are strict, so a tile ending on the edge is whole.
    std::int64_t visible_width = header.TileWidth;
    if (x + header.TileWidth > width) visible_width = width % header.TileWidth;
    std::int64_t visible_height = header.TileHeight;
    if (y + header.TileHeight > height) visible_height = height % header.TileHeight;
    // For a tile that is not on the grid the remainder could reach past the
    // edge; never copy more than lies inside the picture.
    std::int64_t copy_width = std::min(visible_width, width - x);
    std::int64_t copy_height = std::min(visible_height, height - y);
    if (copy_width <= 0) return;

    for (std::int64_t e = 0; e < copy_height; ++e)
        std::memcpy(image + (y + e) * width + x, tile + e * visible_width, static_cast<std::size_t>(copy_width));
}

}  // namespace tharn
