// SPDX-License-Identifier: MIT
// What the PNG encoder takes and the decoder gives back.
#pragma once

#include <cstdint>

namespace tharn {

// The colour types of the PNG standard, with the values its header stores.
enum class PNGColorType : std::uint8_t {
    kGrey = 0,
    kTrueColor = 2,
    kIndexed = 3,
    kGreyAlpha = 4,
    kTrueColorAlpha = 6,
};

// One palette entry as the encoder writes it (PLTE holds no alpha).
struct PNGColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const PNGColor&, const PNGColor&) = default;
};

// One palette entry as the decoder reads it: the alpha comes from the tRNS
// chunk, 255 for entries that it does not cover.
struct PNGPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    friend bool operator==(const PNGPaletteEntry&, const PNGPaletteEntry&) = default;
};

// The facts of a PNG file that an importer decides on, from its IHDR and
// the chunks before the image data.
struct PNGHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;  // 1, 2, 4, 8 or 16 bits per sample
    PNGColorType color_type = PNGColorType::kGrey;
    bool interlaced = false;
    bool has_trns = false;  // a tRNS chunk is present (known once the image is decoded)
};

}  // namespace tharn
