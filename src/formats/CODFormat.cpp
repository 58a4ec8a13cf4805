// SPDX-License-Identifier: MIT
#include "formats/CODFormat.h"

#include <algorithm>

#include "common/ByteOrder.h"
#include "common/Limits.h"

namespace tharn {

HeaderVerdict ExamineCODHeader(Input& input, TCODHeader& header) {
    std::uint8_t bytes[kCODHeaderSize] = {};
    input.Seek(0);
    std::size_t got = input.ReadSome(bytes, sizeof bytes);
    header.Width = GetU16(bytes + 0);
    header.Height = GetU16(bytes + 2);
    std::uint64_t size = input.Size();
    if (got != kCODHeaderSize) return HeaderVerdict::kNotThisFormat;
    if (size != std::uint64_t{header.Width} * header.Height + kCODHeaderSize) return HeaderVerdict::kNotThisFormat;
    // A width of 65533 to 65535 is a COD file the BMP writer cannot take;
    // layerdump reports it like any other file that cannot be converted.
    if (header.Width > Limits::kMaxImageWidth) return HeaderVerdict::kTooLarge;
    return HeaderVerdict::kValid;
}

bool CheckCODHeader(Input& input, TCODHeader& header) {
    return ExamineCODHeader(input, header) == HeaderVerdict::kValid;
}

void ReadCODPixels(Input& input, const TCODHeader& header, std::uint8_t* pixels) {
    input.ReadExact(pixels, std::size_t{header.Width} * header.Height);
}

CODRowReader::CODRowReader(Input& input, const TCODHeader& header)
    : input_(input),
      width_(header.Width),
      height_(header.Height),
      rows_per_band_(std::max<std::int64_t>(1, static_cast<std::int64_t>(kBandBytes / std::max<std::size_t>(width_, 1)))) {}

const std::uint8_t* CODRowReader::Row(std::int64_t y) {
    const PixelBand band = Band(y);
    return band.pixels + static_cast<std::size_t>(y - band.first_y) * width_;
}

PixelBand CODRowReader::Band(std::int64_t y) {
    const std::int64_t band = y / rows_per_band_;
    const std::int64_t first_row = band * rows_per_band_;
    const std::int64_t rows = std::min(rows_per_band_, height_ - first_row);
    const std::size_t band_bytes = static_cast<std::size_t>(rows) * width_;
    if (band != current_band_) {
        // The first band asked for is a full one unless the picture holds
        // only one; the checked file size covers it either way.
        if (!band_ || band_->size() < band_bytes) band_.emplace(band_bytes);
        input_.Seek(static_cast<std::int64_t>(kCODHeaderSize + static_cast<std::uint64_t>(first_row) * width_));
        input_.ReadExact(band_->data(), band_bytes);
        current_band_ = band;
    }
    return PixelBand{band_->data(), first_row, rows, width_};
}

HeaderVerdict ReadCODImage(Input& input, CODImage& image) {
    TCODHeader header;
    const HeaderVerdict verdict = ExamineCODHeader(input, header);
    if (verdict != HeaderVerdict::kValid) return verdict;
    // The size matched the file's, so the file can fill this.
    std::vector<std::uint8_t> pixels(std::size_t{header.Width} * header.Height);
    ReadCODPixels(input, header, pixels.data());
    image = CODImage{header, std::move(pixels)};
    return HeaderVerdict::kValid;
}

void MakeLayerPalette(TPalette& palette) {
    for (int index = 0; index < kPaletteEntries; ++index) {
        std::uint8_t grey = 0;
        for (int bit = 1; bit <= 7; ++bit)
            if (index & (1 << bit)) {
                grey = static_cast<std::uint8_t>((1 << (9 - bit)) - 1);
                break;
            }
        palette[4 * index + 0] = grey;  // blue
        palette[4 * index + 1] = grey;  // green
        palette[4 * index + 2] = grey;  // red
        palette[4 * index + 3] = 0;     // reserved
    }
}

}  // namespace tharn
