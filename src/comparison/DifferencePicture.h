// SPDX-License-Identifier: MIT
// The picture tharn diff -o writes for a changed picture: the new picture
// with its changed pixels outlined in a colour that neither picture holds,
// and the old one beside it on the right, on a background of that colour's
// opposite.
#pragma once

#include <cstdint>

#include "comparison/PictureComparison.h"
#include "render/Raster.h"

namespace tharn {

// Room around each picture, so that an outline at its edge shows, and
// between the two.
inline constexpr std::int32_t kDifferenceBorder = 1;
inline constexpr std::int32_t kDifferenceGap = 8;

struct DifferenceLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t new_left = 0;  // where each picture's top left pixel stands
    std::int32_t old_left = 0;
    std::int32_t top = 0;
};

// Where the two pictures stand: the new one at (1, 1), the old one 1 + 8 + 1
// pixels to the right of the new one's last column.
DifferenceLayout LayOutDifference(const IndexedPicture& old_picture, const IndexedPicture& new_picture);

// The first of a few bright colours (magenta, green, cyan, yellow, red,
// blue ...), and failing those the first colour at all, that no pixel of
// either picture shows.
TColorRGB OutlineColour(const IndexedPicture& old_picture, const IndexedPicture& new_picture);

// The picture: each pixel next to a changed pixel of the new picture (of
// its eight neighbours, itself unchanged or outside the picture) takes the
// outline colour; the changed pixels themselves keep their new colour. The
// caller checks the layout's size against its limits first.
Raster DrawDifference(const IndexedPicture& old_picture, const IndexedPicture& new_picture);

}  // namespace tharn
