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

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kSaturated / a) return kSaturated;
    return a * b;
}

bool TilesToRead(const TTTHeader& header) { return header.TilesAcross > 0 && header.TilesDown > 0; }

std::uint64_t ImageBytes(const TTTHeader& header) {
    if (header.Width <= 0 || header.Height <= 0) return 0;
    return static_cast<std::uint64_t>(header.Width) * static_cast<std::uint64_t>(header.Height);
}

void DecodeHeader(const std::uint8_t* bytes, TTTHeader& header) {
    header.Magic = GetI32(bytes + 0);
    std::copy(bytes + 4, bytes + 8, header.Bytes4To7.begin());
    header.Width = GetI32(bytes + 8);
    header.Height = GetI32(bytes + 12);
    header.TilesAcross = GetI32(bytes + 16);
    header.TilesDown = GetI32(bytes + 20);
    header.TileWidth = GetI32(bytes + 24);
    header.TileHeight = GetI32(bytes + 28);
    std::memcpy(header.Palette.data(), bytes + 32, header.Palette.size());
}

}  // namespace

std::uint64_t TileDataBytes(const TTTHeader& header) {
    if (!TilesToRead(header) || header.TileWidth < 1 || header.TileHeight < 1) return 0;
    std::uint64_t bytes = SaturatingProduct(static_cast<std::uint64_t>(header.TilesAcross),
                                            static_cast<std::uint64_t>(header.TilesDown));
    bytes = SaturatingProduct(bytes, static_cast<std::uint64_t>(header.TileWidth));
    return SaturatingProduct(bytes, static_cast<std::uint64_t>(header.TileHeight));
}

std::uint64_t TileLeftoverBytes(const TTTHeader& header) {
    const std::uint64_t tile_bytes = TileDataBytes(header);
    if (tile_bytes == 0 || tile_bytes == kSaturated) return tile_bytes;
    // Tiles on the grid never overlap, so the picture takes every pixel the
    // grid covers exactly once; each product fits in 63 bits.
    const std::int64_t covered_width =
        std::min<std::int64_t>(std::max(header.Width, 0), std::int64_t{header.TilesAcross} * header.TileWidth);
    const std::int64_t covered_height =
        std::min<std::int64_t>(std::max(header.Height, 0), std::int64_t{header.TilesDown} * header.TileHeight);
    return tile_bytes - static_cast<std::uint64_t>(covered_width) * static_cast<std::uint64_t>(covered_height);
}

HeaderVerdict JudgeTTHeader(const TTTHeader& header) {
    if (header.Magic != kTTMagic) return HeaderVerdict::kNotThisFormat;
    if (header.Width < 0 || header.Height < 0) return HeaderVerdict::kNotThisFormat;
    if (TilesToRead(header) && (header.TileWidth < 1 || header.TileHeight < 1)) return HeaderVerdict::kNotThisFormat;
    if (header.Width > Limits::kMaxImageWidth || header.Height > Limits::kMaxImageHeight)
        return HeaderVerdict::kTooLarge;
    // A well-formed file's tiles cover its image, so a larger picture could
    // only be made of zero bytes, and a small hostile header must not make
    // the reader allocate and write it.
    const std::uint64_t allowed =
        std::max(TileDataBytes(header), static_cast<std::uint64_t>(Limits::kSmallImageBytes));
    if (ImageBytes(header) > allowed) return HeaderVerdict::kTooLarge;
    return HeaderVerdict::kValid;
}

HeaderVerdict ExamineTTHeader(Input& input, TTTHeader& header) {
    std::uint8_t bytes[kTTHeaderSize] = {};
    input.Seek(0);
    const std::size_t got = input.ReadSome(bytes, sizeof bytes);
    DecodeHeader(bytes, header);
    if (got != kTTHeaderSize) return HeaderVerdict::kNotThisFormat;
    return JudgeTTHeader(header);
}

bool CheckTTHeader(Input& input, TTTHeader& header) { return ExamineTTHeader(input, header) == HeaderVerdict::kValid; }

TileSpan VisibleTileSpan(const TTTHeader& header, std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= header.Width || y >= header.Height) return {};
    return {std::min<std::int64_t>(header.TileWidth, header.Width - x),
            std::min<std::int64_t>(header.TileHeight, header.Height - y)};
}

void PlaceTileInBand(const std::uint8_t* tile, std::uint8_t* rows, std::int64_t first_row, std::int64_t x,
                     std::int64_t y, const TTTHeader& header);

namespace {

// Compared before anything is allocated, so that a header cannot ask for
// more memory than its file could fill.
void CheckTileDataPresent(Input& input, const TTTHeader& header) {
    if (TileDataBytes(header) > input.Remaining()) throw CheckedError(input.Name(), kUnexpectedEndOfFile);
}

// Reads every tile record with one read each into one reused tile buffer
// and places it in the image of Width x Height bytes. With leftovers, the
// bytes of each record that the picture does not take are appended to it.
void ReadAndPlaceTiles(Input& input, const TTTHeader& header, std::uint8_t* image,
                       std::vector<std::uint8_t>* leftovers) {
    if (TileDataBytes(header) == 0) return;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(header.TileWidth) *
                                   static_cast<std::size_t>(header.TileHeight));
    for (std::int64_t j = 0; j < header.TilesDown; ++j)
        for (std::int64_t i = 0; i < header.TilesAcross; ++i) {
            input.ReadExact(tile.data(), tile.size());
            const std::int64_t x = i * header.TileWidth;
            const std::int64_t y = j * header.TileHeight;
            PlaceTile(tile.data(), image, x, y, header);
            if (leftovers == nullptr) continue;
            const TileSpan span = VisibleTileSpan(header, x, y);
            leftovers->insert(leftovers->end(), tile.begin() + span.width * span.height, tile.end());
        }
}

}  // namespace

std::vector<std::uint8_t> AssembleTiles(Input& input, const TTTHeader& header) {
    CheckTileDataPresent(input, header);
    std::vector<std::uint8_t> image = MakeImageVector(ImageBytes(header));
    ReadAndPlaceTiles(input, header, image.data(), nullptr);
    return image;
}

ImageMemory AssembleTilesToImageMemory(Input& input, const TTTHeader& header) {
    CheckTileDataPresent(input, header);
    ImageMemory image(ImageBytes(header));
    ReadAndPlaceTiles(input, header, image.data(), nullptr);
    return image;
}

HeaderVerdict ReadTTImage(Input& input, TTImage& image) {
    TTTHeader header;
    const HeaderVerdict verdict = ExamineTTHeader(input, header);
    if (verdict != HeaderVerdict::kValid) return verdict;
    CheckTileDataPresent(input, header);
    std::vector<std::uint8_t> pixels = MakeImageVector(ImageBytes(header));
    std::vector<std::uint8_t> leftovers;
    leftovers.reserve(static_cast<std::size_t>(TileLeftoverBytes(header)));  // within the file's size
    ReadAndPlaceTiles(input, header, pixels.data(), &leftovers);
    std::vector<std::uint8_t> trailing(static_cast<std::size_t>(input.Remaining()));
    input.ReadExact(trailing.data(), trailing.size());
    image = TTImage{header, std::move(pixels), std::move(leftovers), std::move(trailing)};
    return HeaderVerdict::kValid;
}

void PlaceTile(const std::uint8_t* tile, std::uint8_t* image, std::int64_t x, std::int64_t y, const TTTHeader& header) {
    PlaceTileInBand(tile, image, 0, x, y, header);
}

namespace {

// One row of a tile into the picture. Tile rows are short (64 bytes in the
// game's files), so the bulk goes in blocks of a size known here, which the
// compiler copies in place instead of calling the library for every row.
inline void CopyTileRow(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    constexpr std::size_t kBlock = 32;
    for (; count >= kBlock; count -= kBlock, to += kBlock, from += kBlock) std::memcpy(to, from, kBlock);
    if (count > 0) std::memcpy(to, from, count);
}

}  // namespace

// PlaceTile into the rows of the picture from first_row on; rows, which
// holds them, reaches at least to the tile's last visible row.
void PlaceTileInBand(const std::uint8_t* tile, std::uint8_t* rows, std::int64_t first_row, std::int64_t x,
                     std::int64_t y, const TTTHeader& header) {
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
        CopyTileRow(rows + (y - first_row + e) * width + x, tile + e * visible_width,
                    static_cast<std::size_t>(copy_width));
}

namespace {
// The tile records of a band are read this many bytes at a time (at least
// one record): large reads go from the file straight into the records.
constexpr std::size_t kRecordReadBytes = 256 * 1024;
}  // namespace

TTRowReader::TTRowReader(Input& input, const TTTHeader& header)
    : input_(input),
      header_(header),
      has_tiles_(TileDataBytes(header) != 0),
      tile_rows_(has_tiles_ ? std::int64_t{header.TilesDown} * header.TileHeight : 0) {
    CheckTileDataPresent(input, header);
    blank_row_.assign(static_cast<std::size_t>(header.Width), 0);
}

const std::uint8_t* TTRowReader::Row(std::int64_t y) {
    const PixelBand band = Band(y);
    return band.pixels + static_cast<std::size_t>(y - band.first_y) * band.row_step;
}

PixelBand TTRowReader::Band(std::int64_t y) {
    const auto width = static_cast<std::size_t>(header_.Width);
    if (y >= tile_rows_) return PixelBand{blank_row_.data(), tile_rows_, header_.Height - tile_rows_, 0};
    const std::int64_t band = y / header_.TileHeight;
    if (band != current_band_) ReadBand(band);
    const std::int64_t first_row = band * header_.TileHeight;
    return PixelBand{band_.data(), first_row, std::min<std::int64_t>(header_.TileHeight, header_.Height - first_row),
                     width};
}

// The tile records of one band stand together in the file, TilesAcross of
// them; they are read in large blocks and each is placed.
void TTRowReader::ReadBand(std::int64_t band) {
    const std::int64_t first_row = band * header_.TileHeight;
    const std::int64_t rows = std::min<std::int64_t>(header_.TileHeight, header_.Height - first_row);
    const std::size_t band_bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(header_.Width);
    // Pixels that no tile covers are 0, also where an earlier band stood.
    const bool covers_every_column = std::int64_t{header_.TilesAcross} * header_.TileWidth >= header_.Width;
    if (band_.size() != band_bytes || !covers_every_column) band_.assign(band_bytes, 0);
    const std::size_t tile_bytes =
        static_cast<std::size_t>(header_.TileWidth) * static_cast<std::size_t>(header_.TileHeight);
    const auto tiles_across = static_cast<std::size_t>(header_.TilesAcross);
    const std::size_t tiles_per_read = std::min(tiles_across, std::max<std::size_t>(1, kRecordReadBytes / tile_bytes));
    if (!records_) records_.emplace(tiles_per_read * tile_bytes);
    const std::uint64_t band_start = kTTHeaderSize + static_cast<std::uint64_t>(band) * tiles_across * tile_bytes;
    input_.Seek(static_cast<std::int64_t>(band_start));
    for (std::size_t i = 0; i < tiles_across; i += tiles_per_read) {
        const std::size_t count = std::min(tiles_per_read, tiles_across - i);
        input_.ReadExact(records_->data(), count * tile_bytes);
        for (std::size_t k = 0; k < count; ++k)
            PlaceTileInBand(records_->data() + k * tile_bytes, band_.data(), first_row,
                            static_cast<std::int64_t>(i + k) * header_.TileWidth, first_row, header_);
    }
    current_band_ = band;
}

}  // namespace tharn
