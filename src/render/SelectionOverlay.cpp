// SPDX-License-Identifier: MIT
#include "render/SelectionOverlay.h"

#include "render/SceneHitTest.h"

namespace tharn {

namespace {

// Outlines the square, both ends included.
void Outline(Raster& picture, const PixelSquare& square) {
    // Rectangle stops one short of its right and bottom, so a square from 7 to 13 needs 14 to
    // include column 13.
    picture.Rectangle(square.left, square.top, square.right + 1, square.bottom + 1);
}

// Fills the inside, then frames it: a handle of radius 2 is 5 x 5 pixels with a 3 x 3 fill. The
// pen keeps the outline colour afterwards, so later drawing must set its own.
void DrawHandle(Raster& picture, const PixelSquare& square) {
    for (std::int64_t y = square.top + 1; y < square.bottom; ++y)
        for (std::int64_t x = square.left + 1; x < square.right; ++x) picture.SetPixel(x, y, kHandleFillColor);
    picture.SetPenColor(kHandleOutlineColor);
    Outline(picture, square);
}

}  // namespace

// Draws straight into the picture, so it belongs after RedrawImage, whose background copy would
// cover it. An index past the end of its list draws nothing.
void DrawSelection(Raster& picture, const TDEF& def, const SceneSelection& selection) {
    if (selection.IsHotspot() && selection.index < def.hotspots.size()) {
        const THotspot& hotspot = def.hotspots[selection.index];
        picture.SetPenColor(kSelectionColor);
        picture.Rectangle(hotspot.x1, hotspot.y1, std::int64_t{hotspot.x2} + 1, std::int64_t{hotspot.y2} + 1);
        // Handles follow the outline so that they cover it where they meet.
        for (HotspotHandle handle : kHandles) DrawHandle(picture, HandleSquare(hotspot, handle));
    } else if (selection.IsRailPoint() && selection.index < def.rails.size()) {
        const TRailPoint& point = def.rails[selection.index];
        picture.SetPenColor(kSelectionColor);
        // This is the square RailPointAt tests, so the frame shows where the pointer grabs.
        Outline(picture, {std::int64_t{point.x} - kGrabRadius, std::int64_t{point.y} - kGrabRadius,
                          std::int64_t{point.x} + kGrabRadius, std::int64_t{point.y} + kGrabRadius});
    }
}

void DrawRailPoints(Raster& picture, const TDEF& def) {
    picture.SetPenColor(kRailPointColor);
    // A point at (50, 20) gets a frame over columns 49 to 51 and rows 19 to 21; its own pixel
    // keeps its colour.
    for (const TRailPoint& point : def.rails)
        Outline(picture, {std::int64_t{point.x} - 1, std::int64_t{point.y} - 1, std::int64_t{point.x} + 1,
                          std::int64_t{point.y} + 1});
}

}  // namespace tharn
