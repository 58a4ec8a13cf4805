// SPDX-License-Identifier: MIT
// What lies under a point of the picture: hotspots, the handles of a
// selected one, feet markers and rail points. All in picture pixels, with
// the same geometry as the overlays, so a zoomed view only divides the
// pointer's position before asking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "scene/DEFTypes.h"
#include "scene/SceneEdit.h"

namespace tharn {

// Half the side of a handle's square, and how near the pointer must come to
// a feet position or a rail point to grab it (in each axis).
inline constexpr std::int32_t kHandleRadius = 2;
inline constexpr std::int32_t kGrabRadius = 3;

// A square of pixels: columns left to right and rows top to bottom, both
// ends included.
struct PixelSquare {
    std::int64_t left, top, right, bottom;
    bool Holds(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The pixel at the middle of a handle: the corners are the rectangle's
// corner pixels (x1, y1) to (x2, y2), the edges' handles sit at their
// middles (HotspotCentre). kBody gives the centre.
struct HandlePoint {
    std::int64_t x, y;
};
HandlePoint HandleCentre(const THotspot& hotspot, HotspotHandle handle);
PixelSquare HandleSquare(const THotspot& hotspot, HotspotHandle handle);

// The eight handles in the order they are tested and drawn.
inline constexpr HotspotHandle kHandles[] = {
    HotspotHandle::kTopLeft,     HotspotHandle::kTop,    HotspotHandle::kTopRight,   HotspotHandle::kRight,
    HotspotHandle::kBottomRight, HotspotHandle::kBottom, HotspotHandle::kBottomLeft, HotspotHandle::kLeft,
};

// The handle of the hotspot under (x, y): a corner before an edge, kBody
// inside the rectangle away from the handles, nothing outside it.
std::optional<HotspotHandle> HandleAt(const THotspot& hotspot, std::int32_t x, std::int32_t y);

// Whether (x, y) is inside the hotspot, as the pointer pass counts it.
bool HotspotHolds(const THotspot& hotspot, std::int32_t x, std::int32_t y);

// The hotspot a click at (x, y) selects: the last in the list that holds the
// point (it is drawn on top). When current is one that holds the point, the
// next one below it that does, wrapping round to the top one, so that
// clicks at the same spot cycle through them. Nothing when none holds it.
std::optional<std::size_t> HotspotToSelect(const TDEF& def, std::int32_t x, std::int32_t y,
                                           std::optional<std::size_t> current);

// The hotspot whose feet marker (x, y) grabs, last in the list first;
// hotspots without feet (feet_x -1) have no marker.
std::optional<std::size_t> FeetAt(const TDEF& def, std::int32_t x, std::int32_t y);

// The rail point (x, y) grabs, last in the list first.
std::optional<std::size_t> RailPointAt(const TDEF& def, std::int32_t x, std::int32_t y);

}  // namespace tharn
