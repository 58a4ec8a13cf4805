// SPDX-License-Identifier: MIT
// What changed between two indexed pictures (a TT background, a COD layer,
// an SS frame): their sizes, the palette entries and the pixels that differ
// and the box around those pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/Palette.h"

namespace tharn {

struct IndexedPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width x height palette indices, top row first
    // The colours the pixels are shown in, 8 bits a component (blue, green,
    // red, reserved, as a BMP file stores them).
    TPalette shown_palette{};
};

// A box of pixels, its corners included.
struct PixelBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const PixelBox&) const = default;
};

struct PictureDifference {
    std::int32_t old_width = 0;
    std::int32_t old_height = 0;
    std::int32_t new_width = 0;
    std::int32_t new_height = 0;
    // Pixels of either picture (both placed at the top left corner) whose
    // index differs or that the other does not cover.
    std::uint64_t pixels_changed = 0;
    std::optional<PixelBox> box;  // around them; none when none changed

    bool Resized() const { return old_width != new_width || old_height != new_height; }
    bool Empty() const { return !Resized() && pixels_changed == 0; }
};

PictureDifference ComparePictures(const IndexedPicture& old_picture, const IndexedPicture& new_picture);

// Whether the pixel at (x, y) is one of the changed ones: ComparePictures'
// rule for a single pixel.
bool PixelChanged(const IndexedPicture& old_picture, const IndexedPicture& new_picture, std::int64_t x, std::int64_t y);

// How many of the 256 entries of two palettes as a file stores them differ.
std::size_t ChangedPaletteEntries(const TPalette& old_palette, const TPalette& new_palette);

}  // namespace tharn
