// SPDX-License-Identifier: MIT
#include "render/TTLoader.h"

#include <string>
#include <vector>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/Limits.h"
#include "common/Palette.h"
#include "formats/TTFormat.h"

namespace tharn {

namespace {

// The true colour of every palette entry; the fourth byte is not used.
std::vector<std::uint32_t> PaletteColors(const TPalette& palette) {
    std::vector<std::uint32_t> colors(kPaletteEntries);
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        const std::uint8_t* bytes = &palette[static_cast<std::size_t>(4 * entry)];
        const TColorRGB rgb = (TColorRGB{bytes[2]} << 16) | (TColorRGB{bytes[1]} << 8) | bytes[0];
        colors[static_cast<std::size_t>(entry)] = Raster::ToPixel(rgb);
    }
    return colors;
}

}  // namespace

bool BackgroundSizeFits(std::int32_t width, std::int32_t height) { return Limits::PictureFits(width, height); }

std::string BackgroundSizeReason(std::int32_t width, std::int32_t height) {
    if (BackgroundSizeFits(width, height)) return {};
    return "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + "; " +
           kLargestPicture + ")";
}

std::string BackgroundSizeReason(Input& input) {
    TTTHeader header;
    if (!CheckTTHeader(input, header)) return {};
    return BackgroundSizeReason(header.Width, header.Height);
}

std::int32_t LoadTT(const std::string& file_name, Raster& bitmap) {
    std::unique_ptr<FileInput> input = FileInput::Open(file_name);
    if (input == nullptr) return TT_E_OPEN;
    const std::int32_t result = LoadTT(*input, bitmap);
    if (result == 0) input->Close();
    return result;
}

std::int32_t LoadTT(Input& input, Raster& bitmap) {
    TTTHeader header;
    if (!CheckTTHeader(input, header)) return TT_E_FORMAT;
    if (!BackgroundSizeFits(header.Width, header.Height)) return TT_E_READ;
    TPalette palette = header.Palette;
    ScalePalette(palette);

    std::vector<std::uint8_t> image;
    try {
        image = AssembleTiles(input, header);
    } catch (const CheckedError&) {
        return TT_E_READ;  // the file ended early or a tile read failed
    }

    // The new picture is built whole before the bitmap is touched, so that
    // running out of memory here also leaves the bitmap as it was.
    const std::vector<std::uint32_t> colors = PaletteColors(palette);
    std::vector<std::uint32_t> pixels(image.size());
    for (std::size_t i = 0; i < image.size(); ++i) pixels[i] = colors[image[i]];
    image = {};
    bitmap.Assign(header.Width, header.Height, std::move(pixels));
    return 0;
}

}  // namespace tharn
