// SPDX-License-Identifier: MIT
// The edit operations on a scene: each is a plain value that ApplyEdit
// carries out on a TDEF, giving back the edit that undoes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "scene/DEFTypes.h"

namespace tharn {

// The scene's own fields, the ones outside its three lists.
struct SceneFields {
    std::string scene;
    std::string artbase;
    std::int32_t frontscale = 0;
    std::int32_t backscale = 0;
    std::int32_t fronty = 0;
    std::int32_t backy = 0;
    bool operator==(const SceneFields&) const = default;
};

SceneFields FieldsOf(const TDEF& def);

// Every change of a scene is one of these. Replacing a whole hotspot covers
// moving, resizing, moving its feet and setting any of its keys.
struct HotspotReplacement {
    std::size_t index;
    THotspot hotspot;
    bool operator==(const HotspotReplacement&) const = default;
};
struct HotspotInsertion {
    std::size_t index;  // may be the list's size: appended, drawn on top
    THotspot hotspot;
    bool operator==(const HotspotInsertion&) const = default;
};
struct HotspotRemoval {
    std::size_t index;
    bool operator==(const HotspotRemoval&) const = default;
};
struct RailPointReplacement {
    std::size_t index;
    TRailPoint point;
    bool operator==(const RailPointReplacement&) const = default;
};
struct RailPointInsertion {
    std::size_t index;  // may be the list's size
    TRailPoint point;
    bool operator==(const RailPointInsertion&) const = default;
};
struct RailPointRemoval {
    std::size_t index;
    bool operator==(const RailPointRemoval&) const = default;
};
struct DepthReplacement {
    std::size_t index;
    std::int32_t depth;
    bool operator==(const DepthReplacement&) const = default;
};
struct DepthsReplacement {
    TDepths depths;
    bool operator==(const DepthsReplacement&) const = default;
};
struct SceneFieldsReplacement {
    SceneFields fields;
    bool operator==(const SceneFieldsReplacement&) const = default;
};

using SceneEdit = std::variant<HotspotReplacement, HotspotInsertion, HotspotRemoval, RailPointReplacement,
                               RailPointInsertion, RailPointRemoval, DepthReplacement, DepthsReplacement,
                               SceneFieldsReplacement>;

// Carries out edit on def and returns the edit that brings def back to what
// it was. An index outside its list is the caller's fault and throws
// std::out_of_range with def unchanged.
SceneEdit ApplyEdit(TDEF& def, const SceneEdit& edit);

// The parts of a hotspot's rectangle that can be dragged: the whole of it,
// its four corners and its four edges.
enum class HotspotHandle {
    kBody,
    kTopLeft,
    kTop,
    kTopRight,
    kRight,
    kBottomRight,
    kBottom,
    kBottomLeft,
    kLeft,
};

// The hotspot moved by (dx, dy), its size kept. A move that would carry an
// edge past the 32-bit range stops at the range's end. Feet stay where they
// are: they name where the walker stands, which a moved rectangle does not
// change.
THotspot MovedHotspot(const THotspot& hotspot, std::int64_t dx, std::int64_t dy);

// The hotspot with the edges that handle holds put at (x, y): the top
// handles move y1, the right ones x2, and so on. The result is normalised
// (x1 <= x2, y1 <= y2), so a handle dragged across the opposite edge turns
// the rectangle over. kBody gives the hotspot unchanged.
THotspot ResizedHotspot(const THotspot& hotspot, HotspotHandle handle, std::int32_t x, std::int32_t y);

// The hotspot with its feet at (x, y).
THotspot HotspotWithFeet(const THotspot& hotspot, std::int32_t x, std::int32_t y);

// A new hotspot of the given size with its top-left corner at (x, y),
// clipped to the 32-bit range; every key absent.
THotspot HotspotAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// Clamps a 64-bit value into the 32-bit range of the scene's integers.
std::int32_t ClampToInt32(std::int64_t value);

}  // namespace tharn
