// SPDX-License-Identifier: MIT
#include "formats/TTWriter.h"

#include <algorithm>
#include <stdexcept>

#include "common/ByteOrder.h"
#include "common/FileOutput.h"
#include "formats/TTFormat.h"

namespace tharn {

namespace {

std::int32_t TilesNeeded(std::int32_t length, std::int32_t tileLength) {
    return length / tileLength + (length % tileLength != 0 ? 1 : 0);
}

void CheckPicture(const TTPicture& picture, std::int32_t tileWidth, std::int32_t tileHeight) {
    if (picture.Width < 0 || picture.Height < 0) throw std::invalid_argument("TT picture size is negative");
    if (tileWidth < 1 || tileHeight < 1) throw std::invalid_argument("TT tile size must be at least 1 x 1");
    if (picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        throw std::invalid_argument("TT picture pixel count is not width x height");
    for (int entry = 0; entry < kPaletteEntries; ++entry)
        for (int component = 0; component < 3; ++component)
            if (picture.Palette[4 * entry + component] > 63)
                throw std::invalid_argument("TT palette holds a colour byte above 63");
}

void PutHeader(std::vector<std::uint8_t>& out, const TTPicture& picture, std::int32_t tileWidth,
               std::int32_t tileHeight) {
    PutI32(out, kTTMagic);                                   // Magic: 20 20 54 54
    PutI32(out, 0);                                          // not read by the readers
    PutI32(out, picture.Width);                              // Width
    PutI32(out, picture.Height);                             // Height
    PutI32(out, TilesNeeded(picture.Width, tileWidth));      // TilesAcross
    PutI32(out, TilesNeeded(picture.Height, tileHeight));    // TilesDown
    PutI32(out, tileWidth);                                  // TileWidth
    PutI32(out, tileHeight);                                 // TileHeight
    out.insert(out.end(), picture.Palette.begin(), picture.Palette.end());  // Palette, 6-bit
}

// One tile record: the visible rows of the tile whose top-left pixel is
// (x, y), each visibleWidth bytes long and stored right behind the previous
// one, so a tile cut at the right edge is packed and a whole tile has the
// ordinary layout.
void PutTile(std::vector<std::uint8_t>& out, const TTPicture& picture, std::int32_t x, std::int32_t y,
             std::int32_t tileWidth, std::int32_t tileHeight) {
    const std::int32_t visibleWidth = std::min(tileWidth, picture.Width - x);
    const std::int32_t visibleHeight = std::min(tileHeight, picture.Height - y);
    const std::size_t recordStart = out.size();
    out.resize(recordStart + static_cast<std::size_t>(tileWidth) * static_cast<std::size_t>(tileHeight), 0);
    for (std::int32_t row = 0; row < visibleHeight; ++row) {
        const auto source = picture.Pixels.begin() +
                            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + row) * picture.Width + x);
        std::copy(source, source + visibleWidth,
                  out.begin() + static_cast<std::ptrdiff_t>(recordStart + static_cast<std::size_t>(row) * visibleWidth));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeTT(const TTPicture& picture, std::int32_t tileWidth, std::int32_t tileHeight) {
    CheckPicture(picture, tileWidth, tileHeight);
    std::vector<std::uint8_t> out;
    const std::int32_t across = TilesNeeded(picture.Width, tileWidth);
    const std::int32_t down = TilesNeeded(picture.Height, tileHeight);
    out.reserve(kTTHeaderSize + static_cast<std::size_t>(across) * static_cast<std::size_t>(down) *
                                    static_cast<std::size_t>(tileWidth) * static_cast<std::size_t>(tileHeight));
    PutHeader(out, picture, tileWidth, tileHeight);
    for (std::int32_t row = 0; row < down; ++row)
        for (std::int32_t column = 0; column < across; ++column)
            PutTile(out, picture, column * tileWidth, row * tileHeight, tileWidth, tileHeight);
    return out;
}

void SaveTT(const std::string& path, const TTPicture& picture, std::int32_t tileWidth, std::int32_t tileHeight) {
    const std::vector<std::uint8_t> bytes = EncodeTT(picture, tileWidth, tileHeight);
    auto output = FileOutput::Create(path);
    output->Write(bytes);
    output->Close();
}

}  // namespace tharn
