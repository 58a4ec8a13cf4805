// SPDX-License-Identifier: MIT
#include "render/SceneHitTest.h"

#include "render/ScenePicture.h"

namespace tharn {

namespace {

// Finds the hotspot, handle, feet marker or rail point at a picture pixel, reading the scene and
// keeping no state. Handles, feet and rail points are tested as squares around a centre pixel,
// hotspot bodies as rectangles with both ends included. HandleAt gets its squares from
// HandleCentre through HandleSquare. The list searches walk from the end towards the front, so
// later entries win. Coordinates are widened to 64 bits so that a radius added near the 32-bit
// limits cannot overflow.
PixelSquare SquareAround(std::int64_t x, std::int64_t y, std::int32_t radius) {
    return {x - radius, y - radius, x + radius, y + radius};
}

}  // namespace

HandlePoint HandleCentre(const THotspot& hotspot, HotspotHandle handle) {
    // An extent from 10 to 15 has its middle at 10 + 5 / 2 = 12.
    const std::int64_t middle_x = HotspotCentre(hotspot.x1, hotspot.x2);
    const std::int64_t middle_y = HotspotCentre(hotspot.y1, hotspot.y2);
    switch (handle) {
        case HotspotHandle::kTopLeft: return {hotspot.x1, hotspot.y1};
        case HotspotHandle::kTop: return {middle_x, hotspot.y1};
        case HotspotHandle::kTopRight: return {hotspot.x2, hotspot.y1};
        case HotspotHandle::kRight: return {hotspot.x2, middle_y};
        case HotspotHandle::kBottomRight: return {hotspot.x2, hotspot.y2};
        case HotspotHandle::kBottom: return {middle_x, hotspot.y2};
        case HotspotHandle::kBottomLeft: return {hotspot.x1, hotspot.y2};
        case HotspotHandle::kLeft: return {hotspot.x1, middle_y};
        // Leaves the switch for the return below, which also gives values outside the enum a
        // result.
        case HotspotHandle::kBody: break;
    }
    return {middle_x, middle_y};
}

PixelSquare HandleSquare(const THotspot& hotspot, HotspotHandle handle) {
    const HandlePoint centre = HandleCentre(hotspot, handle);
    return SquareAround(centre.x, centre.y, kHandleRadius);
}

// A reversed rectangle (x1 > x2 or y1 > y2) holds no point, though HandleAt can still hit its
// handles.
bool HotspotHolds(const THotspot& hotspot, std::int32_t x, std::int32_t y) {
    return x >= hotspot.x1 && x <= hotspot.x2 && y >= hotspot.y1 && y <= hotspot.y2;
}

std::optional<HotspotHandle> HandleAt(const THotspot& hotspot, std::int32_t x, std::int32_t y) {
    // Where a small rectangle's handles overlap, a corner wins, since it
    // resizes both ways.
    static constexpr HotspotHandle kCornersFirst[] = {
        HotspotHandle::kTopLeft, HotspotHandle::kTopRight, HotspotHandle::kBottomRight, HotspotHandle::kBottomLeft,
        HotspotHandle::kTop,     HotspotHandle::kRight,    HotspotHandle::kBottom,      HotspotHandle::kLeft,
    };
    for (HotspotHandle handle : kCornersFirst)
        if (HandleSquare(hotspot, handle).Holds(x, y)) return handle;
    // Tested after the handles, because their squares reach into the rectangle and the body would
    // otherwise hide that part.
    if (HotspotHolds(hotspot, x, y)) return HotspotHandle::kBody;
    return std::nullopt;
}

std::optional<std::size_t> HotspotToSelect(const TDEF& def, std::int32_t x, std::int32_t y,
                                           std::optional<std::size_t> current) {
    const std::size_t count = def.hotspots.size();
    // A current index past the end of the list, or one whose hotspot does not hold the point,
    // starts the search from the top again.
    const bool cycling = current && *current < count && HotspotHolds(def.hotspots[*current], x, y);
    // Walk down the list from the one below current (or from the top),
    // wrapping round, and take the first that holds the point.
    const std::size_t start = cycling ? *current : count;
    for (std::size_t step = 1; step <= count; ++step) {
        // With 4 hotspots and current 1, the steps visit 0, 3, 2, 1, so current comes last and is
        // returned again if no other holds the point. Without cycling, start is 4 and the order is
        // 3, 2, 1, 0. Adding count keeps the unsigned value from going below zero, and an empty
        // list never reaches the division.
        const std::size_t index = (start + count - step) % count;
        if (HotspotHolds(def.hotspots[index], x, y)) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> FeetAt(const TDEF& def, std::int32_t x, std::int32_t y) {
    for (std::size_t index = def.hotspots.size(); index-- > 0;) {
        const THotspot& hotspot = def.hotspots[index];
        // Without this skip, a marker at column -1 with radius 3 would be grabbed in columns 0 to
        // 2.
        if (hotspot.feet_x == -1) continue;
        if (SquareAround(hotspot.feet_x, hotspot.feet_y, kGrabRadius).Holds(x, y)) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> RailPointAt(const TDEF& def, std::int32_t x, std::int32_t y) {
    for (std::size_t index = def.rails.size(); index-- > 0;) {
        const TRailPoint& point = def.rails[index];
        if (SquareAround(point.x, point.y, kGrabRadius).Holds(x, y)) return index;
    }
    return std::nullopt;
}

}  // namespace tharn
