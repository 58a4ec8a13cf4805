// SPDX-License-Identifier: MIT
#include "formats/TTWriter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/ByteOrder.h"
#include "common/CountedNoun.h"
#include "common/FileOutput.h"

namespace tharn {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Why a header cannot be written: the file would not be a TT file. A header
// beyond the Limits is written; it is a TT file, only too large for the
// readers here.
std::optional<Refusal> HeaderFault(const TTTHeader& header) {
    if (JudgeTTHeader(header) != HeaderVerdict::kNotThisFormat) return std::nullopt;
    if (header.Magic != kTTMagic) return Refusal{"TT Magic is not 20 20 54 54"};
    if (header.Width < 0 || header.Height < 0)
        return Refusal{"TT picture size " + SizeText(header.Width, header.Height) + " is negative"};
    return Refusal{"TT tile size " + SizeText(header.TileWidth, header.TileHeight) + " is below 1 x 1"};
}

std::optional<Refusal> ImageFault(const TTImage& image) {
    const TTTHeader& header = image.Header;
    if (auto fault = HeaderFault(header)) return fault;
    if (image.Pixels.size() != static_cast<std::size_t>(header.Width) * static_cast<std::size_t>(header.Height))
        return Refusal{"TT picture holds " + Counted(image.Pixels.size(), "pixel", "pixels") + ", not " +
                       SizeText(header.Width, header.Height)};
    if (image.TileLeftovers.size() != TileLeftoverBytes(header))
        return Refusal{"TT tiles leave " + Counted(TileLeftoverBytes(header), "byte", "bytes") + " unused, not " +
                       std::to_string(image.TileLeftovers.size())};
    return std::nullopt;
}

// How many of the count bytes from from on are 0 before the first that is
// not (count when all are). A picture of mostly blank margins can be
// large, so blocks are compared with a blank block by the library first.
std::size_t LeadingZeroBytes(const std::uint8_t* from, std::size_t count) {
    static constexpr std::uint8_t kBlank[4096] = {};
    std::size_t done = 0;
    while (done < count) {
        const std::size_t step = std::min(count - done, sizeof kBlank);
        if (std::memcmp(from + done, kBlank, step) != 0) break;
        done += step;
    }
    while (done < count && from[done] == 0) ++done;  // within the block that holds a byte that is not
    return done;
}

// Pixels right of or below the tile grid have no place in the file.
std::optional<Refusal> UncoveredPixelFault(const TTImage& image) {
    const TTTHeader& header = image.Header;
    const bool tiles = TileDataBytes(header) > 0;
    const std::int64_t covered_width =
        tiles ? std::min<std::int64_t>(header.Width, std::int64_t{header.TilesAcross} * header.TileWidth) : 0;
    const std::int64_t covered_height =
        tiles ? std::min<std::int64_t>(header.Height, std::int64_t{header.TilesDown} * header.TileHeight) : 0;
    const auto width = static_cast<std::size_t>(header.Width);
    const std::uint8_t* pixels = image.Pixels.data();
    auto fault_at = [&](std::size_t offset) {
        return Refusal{"TT pixel (" + std::to_string(offset % width) + ", " + std::to_string(offset / width) +
                       ") lies outside every tile and is not 0"};
    };
    // Right of the grid, row by row; then every row below it, which stand
    // together.
    for (std::int64_t y = 0; y < covered_height && covered_width < header.Width; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(covered_width);
        const std::size_t length = width - static_cast<std::size_t>(covered_width);
        if (std::size_t zeros = LeadingZeroBytes(pixels + start, length); zeros < length) return fault_at(start + zeros);
    }
    const std::size_t below = static_cast<std::size_t>(covered_height) * width;
    const std::size_t length = image.Pixels.size() - below;
    if (std::size_t zeros = LeadingZeroBytes(pixels + below, length); zeros < length) return fault_at(below + zeros);
    return std::nullopt;
}

void PutHeader(Bytes& out, const TTTHeader& header) {
    PutI32(out, header.Magic);                                              // 20 20 54 54
    out.insert(out.end(), header.Bytes4To7.begin(), header.Bytes4To7.end());  // not read by the readers
    PutI32(out, header.Width);
    PutI32(out, header.Height);
    PutI32(out, header.TilesAcross);
    PutI32(out, header.TilesDown);
    PutI32(out, header.TileWidth);
    PutI32(out, header.TileHeight);
    out.insert(out.end(), header.Palette.begin(), header.Palette.end());  // as stored, 6-bit
}

// Every tile record into out, which has room for them from its position
// on: the visible rows packed one behind the other, then the record's share
// of the leftovers.
void PutTiles(std::uint8_t* out, const TTImage& image) {
    const TTTHeader& header = image.Header;
    if (TileDataBytes(header) == 0) return;
    const std::size_t record = static_cast<std::size_t>(header.TileWidth) * static_cast<std::size_t>(header.TileHeight);
    std::size_t leftover = 0;  // the next unused byte of TileLeftovers
    for (std::int64_t j = 0; j < header.TilesDown; ++j)
        for (std::int64_t i = 0; i < header.TilesAcross; ++i) {
            const std::int64_t x = i * header.TileWidth;
            const std::int64_t y = j * header.TileHeight;
            const TileSpan span = VisibleTileSpan(header, x, y);
            for (std::int64_t row = 0; row < span.height; ++row)
                std::memcpy(out + row * span.width, image.Pixels.data() + (y + row) * header.Width + x,
                            static_cast<std::size_t>(span.width));
            const std::size_t taken = static_cast<std::size_t>(span.width * span.height);
            if (record > taken) std::memcpy(out + taken, image.TileLeftovers.data() + leftover, record - taken);
            leftover += record - taken;
            out += record;
        }
}

std::optional<Refusal> PictureFault(const TTPicture& picture, std::int32_t tile_width, std::int32_t tile_height) {
    if (picture.Width < 0 || picture.Height < 0)
        return Refusal{"TT picture size " + SizeText(picture.Width, picture.Height) + " is negative"};
    if (tile_width < 1 || tile_height < 1)
        return Refusal{"TT tile size " + SizeText(tile_width, tile_height) + " is below 1 x 1"};
    if (picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        return Refusal{"TT picture holds " + Counted(picture.Pixels.size(), "pixel", "pixels") + ", not " +
                       SizeText(picture.Width, picture.Height)};
    for (int entry = 0; entry < kPaletteEntries; ++entry)
        for (int component = 0; component < 3; ++component)
            if (picture.Palette[4 * entry + component] > 63)
                return Refusal{"TT palette entry " + std::to_string(entry) + " holds a colour byte above 63"};
    return std::nullopt;
}

std::int32_t TilesNeeded(std::int32_t length, std::int32_t tile_length) {
    return length / tile_length + (length % tile_length != 0 ? 1 : 0);
}

}  // namespace

Result<Bytes> EncodeTT(const TTImage& image) {
    if (auto fault = ImageFault(image)) return *fault;
    if (auto fault = UncoveredPixelFault(image)) return *fault;
    Bytes out;
    const std::size_t tile_bytes = static_cast<std::size_t>(TileDataBytes(image.Header));
    out.reserve(kTTHeaderSize + tile_bytes + image.Trailing.size());
    PutHeader(out, image.Header);
    out.resize(kTTHeaderSize + tile_bytes);
    PutTiles(out.data() + kTTHeaderSize, image);
    out.insert(out.end(), image.Trailing.begin(), image.Trailing.end());
    return out;
}

Result<void> SaveTT(const std::string& path, const TTImage& image) {
    Result<Bytes> bytes = EncodeTT(image);
    if (!bytes) return Refusal{bytes.Reason()};
    auto output = FileOutput::Create(path);
    output->Write(bytes.Value());
    output->Close();
    return {};
}

Result<TTImage> BuildTTImage(const TTPicture& picture, std::int32_t tile_width, std::int32_t tile_height) {
    if (auto fault = PictureFault(picture, tile_width, tile_height)) return *fault;
    TTImage image;
    TTTHeader& header = image.Header;
    header.Magic = kTTMagic;
    header.Width = picture.Width;
    header.Height = picture.Height;
    header.TilesAcross = TilesNeeded(picture.Width, tile_width);
    header.TilesDown = TilesNeeded(picture.Height, tile_height);
    header.TileWidth = tile_width;
    header.TileHeight = tile_height;
    header.Palette = picture.Palette;
    if (auto fault = HeaderFault(header)) return *fault;
    image.Pixels = picture.Pixels;
    image.TileLeftovers.assign(static_cast<std::size_t>(TileLeftoverBytes(header)), 0);
    return image;
}

Result<Bytes> EncodeTT(const TTPicture& picture, std::int32_t tile_width, std::int32_t tile_height) {
    Result<TTImage> image = BuildTTImage(picture, tile_width, tile_height);
    if (!image) return Refusal{image.Reason()};
    return EncodeTT(image.Value());
}

}  // namespace tharn
