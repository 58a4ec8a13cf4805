// SPDX-License-Identifier: MIT
#include "comparison/DifferencePicture.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace tharn {

namespace {

// Draws the new and the old picture side by side and outlines what changed in the new one.
// DrawDifference takes positions from LayOutDifference and a free colour from OutlineColour,
// copies both pictures in, then walks the box of changed pixels and sets the outline on their
// unchanged neighbours. Colours are read from shown_palette, four bytes to an entry with blue
// first and the fourth ignored.
TColorRGB ColourOf(const IndexedPicture& picture, std::uint8_t index) {
    const std::uint8_t* entry = &picture.shown_palette[4 * static_cast<std::size_t>(index)];
    return (TColorRGB{entry[2]} << 16) | (TColorRGB{entry[1]} << 8) | TColorRGB{entry[0]};
}

// The colours the picture's pixels show (at most 256: one per index used).
void AddShownColours(const IndexedPicture& picture, std::unordered_set<TColorRGB>& colours) {
    // Marking the indices first means one palette lookup and one set insertion per index used, not
    // per pixel.
    std::array<bool, kPaletteEntries> used{};
    for (const std::uint8_t index : picture.pixels) used[index] = true;
    for (int index = 0; index < kPaletteEntries; ++index)
        if (used[static_cast<std::size_t>(index)]) colours.insert(ColourOf(picture, static_cast<std::uint8_t>(index)));
}

// Nothing is clipped here: the raster must have room for the whole picture at this place, which
// LayOutDifference provides.
void DrawPicture(Raster& raster, const IndexedPicture& picture, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < picture.height; ++y) {
        std::uint32_t* row = raster.Row(top + y) + left;
        const std::uint8_t* indices = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
        for (std::int32_t x = 0; x < picture.width; ++x) row[x] = Raster::ToPixel(ColourOf(picture, indices[x]));
    }
}

// Callers pass neighbours that may lie outside, such as x = -1, so the bounds are tested before
// PixelChanged is asked.
bool ChangedInNew(const IndexedPicture& old_picture, const IndexedPicture& new_picture, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < new_picture.width && y < new_picture.height &&
           PixelChanged(old_picture, new_picture, x, y);
}

}  // namespace

DifferenceLayout LayOutDifference(const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
    DifferenceLayout layout;
    layout.new_left = kDifferenceBorder;
    layout.top = kDifferenceBorder;
    // Two pictures of 320x200 give old_left = 1 + 320 + 1 + 8 + 1 = 331, a width of 331 + 320 + 1
    // = 652 and a height of 202.
    layout.old_left = layout.new_left + new_picture.width + kDifferenceBorder + kDifferenceGap + kDifferenceBorder;
    layout.width = layout.old_left + old_picture.width + kDifferenceBorder;
    layout.height = std::max(old_picture.height, new_picture.height) + 2 * kDifferenceBorder;
    return layout;
}

TColorRGB OutlineColour(const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
    std::unordered_set<TColorRGB> shown;
    AddShownColours(old_picture, shown);
    AddShownColours(new_picture, shown);
    constexpr TColorRGB kBright[] = {0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF0000, 0x0000FF, 0xFF8000, 0x8000FF};
    for (const TColorRGB colour : kBright)
        if (!shown.contains(colour)) return colour;
    // At most 512 colours are shown, so one of the first 513 is free.
    TColorRGB colour = 0;
    while (shown.contains(colour)) ++colour;
    return colour;
}

Raster DrawDifference(const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
    const DifferenceLayout layout = LayOutDifference(old_picture, new_picture);
    const TColorRGB outline = OutlineColour(old_picture, new_picture);
    // Flipping all 24 bits gives the opposite colour: a magenta outline, 0xFF00FF, stands on
    // green, 0x00FF00.
    Raster raster(layout.width, layout.height, outline ^ 0xFFFFFF);
    DrawPicture(raster, new_picture, layout.new_left, layout.top);
    DrawPicture(raster, old_picture, layout.old_left, layout.top);
    // Only the rows and columns around the changed pixels can take the
    // outline.
    const std::optional<PixelBox> box = ComparePictures(old_picture, new_picture).box;
    if (!box) return raster;
    // The box can reach beyond a new picture that is smaller than the old one, so it is cut to the
    // new one's last row before one row is added for the outline. With 200 rows last_y is at most
    // 200, which is the border row.
    const std::int64_t last_y = std::min<std::int64_t>(box->bottom, new_picture.height - 1) + 1;
    const std::int64_t last_x = std::min<std::int64_t>(box->right, new_picture.width - 1) + 1;
    for (std::int64_t y = std::int64_t{box->top} - 1; y <= last_y; ++y) {
        for (std::int64_t x = std::int64_t{box->left} - 1; x <= last_x; ++x) {
            // A changed pixel keeps its colour even when its neighbours changed too, so the
            // outline runs around a group of them and not through it.
            if (ChangedInNew(old_picture, new_picture, x, y)) continue;
            bool next_to_change = false;
            for (std::int64_t dy = -1; dy <= 1 && !next_to_change; ++dy)
                for (std::int64_t dx = -1; dx <= 1 && !next_to_change; ++dx)
                    next_to_change = ChangedInNew(old_picture, new_picture, x + dx, y + dy);
            // At x = -1 the column is new_left - 1 = 0, so the border of one pixel is just enough
            // for the outline.
            if (next_to_change) raster.SetPixel(layout.new_left + x, layout.top + y, outline);
        }
    }
    return raster;
}

}  // namespace tharn
