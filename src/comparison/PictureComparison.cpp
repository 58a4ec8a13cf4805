// SPDX-License-Identifier: MIT
#include "comparison/PictureComparison.h"

#include <algorithm>
#include <cstring>

namespace tharn {

namespace {

// Lays two indexed pictures over each other at their top left corners and walks an area as wide as
// the wider and as tall as the taller. When both have one size, a row whose bytes match is skipped
// whole; other rows go pixel by pixel through the same test that callers can use for a single
// point, and each hit raises the count and widens the box. Palettes are compared apart, so new
// colours alone leave the picture difference empty.
bool Covers(const IndexedPicture& picture, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

std::uint8_t IndexAt(const IndexedPicture& picture, std::int64_t x, std::int64_t y) {
    return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)];
}

void Include(std::optional<PixelBox>& box, std::int32_t x, std::int32_t y) {
    if (!box) {
        box = PixelBox{x, y, x, y};
        return;
    }
    box->left = std::min(box->left, x);
    box->top = std::min(box->top, y);
    box->right = std::max(box->right, x);
    box->bottom = std::max(box->bottom, y);
}

}  // namespace

bool PixelChanged(const IndexedPicture& old_picture, const IndexedPicture& new_picture, std::int64_t x, std::int64_t y) {
    const bool in_old = Covers(old_picture, x, y);
    const bool in_new = Covers(new_picture, x, y);
    if (in_old != in_new) return true;
    // Both flags are equal by now, so in_old alone keeps IndexAt, which checks no bounds, inside
    // both pictures; a point outside both is unchanged.
    return in_old && IndexAt(old_picture, x, y) != IndexAt(new_picture, x, y);
}

PictureDifference ComparePictures(const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
    PictureDifference difference;
    difference.old_width = old_picture.width;
    difference.old_height = old_picture.height;
    difference.new_width = new_picture.width;
    difference.new_height = new_picture.height;
    // With 4x2 against 2x3 the walk covers 4x3. If the shared 2x2 matches, 4 old and 2 new pixels
    // count, and the box is (0, 0) to (3, 2).
    const std::int32_t width = std::max(old_picture.width, new_picture.width);
    const std::int32_t height = std::max(old_picture.height, new_picture.height);
    const bool same_size = !difference.Resized();
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows of two pictures of one size are compared whole first: most
        // rows of a changed picture are the same.
        if (same_size && width > 0) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            if (std::memcmp(old_picture.pixels.data() + row, new_picture.pixels.data() + row, static_cast<std::size_t>(width)) == 0)
                continue;
        }
        for (std::int32_t x = 0; x < width; ++x) {
            if (!PixelChanged(old_picture, new_picture, x, y)) continue;
            ++difference.pixels_changed;
            Include(difference.box, x, y);
        }
    }
    return difference;
}

std::size_t ChangedPaletteEntries(const TPalette& old_palette, const TPalette& new_palette) {
    std::size_t changed = 0;
    for (std::size_t entry = 0; entry < kPaletteEntries; ++entry)
        if (std::memcmp(&old_palette[4 * entry], &new_palette[4 * entry], 4) != 0) ++changed;
    return changed;
}

}  // namespace tharn
