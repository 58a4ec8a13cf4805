// SPDX-License-Identifier: MIT
#include "scene/SceneEdit.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tharn {

namespace {

// Applies edits to a scene definition in place and computes changed copies of hotspots for moving,
// resizing and placing them. ApplyEdit sends the edit to the matching overload of EditApplier,
// which changes the TDEF and hands back the edit that reverses the change. The hotspot functions
// leave their argument alone and return a new value, which reaches a scene only through an edit.
// Coordinates are 32-bit, so sums that could leave that range are formed in 64 bits against these
// two limits.
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

// past_end_allowed is 1 for an insertion, where index == size() appends, and 0 where an element
// must exist. The throw comes before the list is touched.
template <typename List>
void CheckIndex(const List& list, std::size_t index, std::size_t past_end_allowed) {
    if (index >= list.size() + past_end_allowed) throw std::out_of_range("scene edit: index outside its list");
}

template <typename List, typename Item>
Item Swapped(List& list, std::size_t index, Item item) {
    // After the swap, item holds the former element, which the caller puts into the inverse edit.
    CheckIndex(list, index, 0);
    std::swap(list[index], item);
    return item;
}

// The shift along one axis that keeps both edges inside the 32-bit range.
std::int64_t KeptShift(std::int32_t low, std::int32_t high, std::int64_t shift) {
    // The edges may come in either order. With edges 2147483640 and 2147483645, a shift of 10 is
    // cut to 2, so both move equally and their distance stays. Zero is within the bounds for every
    // pair of edges.
    const std::int64_t least = std::min(low, high);
    const std::int64_t most = std::max(low, high);
    return std::clamp(shift, kLowest - least, kHighest - most);
}

struct EditApplier {
    TDEF& def;

    SceneEdit operator()(const HotspotReplacement& edit) const {
        return HotspotReplacement{edit.index, Swapped(def.hotspots, edit.index, edit.hotspot)};
    }
    SceneEdit operator()(const HotspotInsertion& edit) const {
        CheckIndex(def.hotspots, edit.index, 1);
        def.hotspots.insert(def.hotspots.begin() + static_cast<std::ptrdiff_t>(edit.index), edit.hotspot);
        return HotspotRemoval{edit.index};
    }
    SceneEdit operator()(const HotspotRemoval& edit) const {
        CheckIndex(def.hotspots, edit.index, 0);
        const auto at = def.hotspots.begin() + static_cast<std::ptrdiff_t>(edit.index);
        // The element is moved out before erase, which destroys it and invalidates the iterator.
        HotspotInsertion inverse{edit.index, std::move(*at)};
        def.hotspots.erase(at);
        return inverse;
    }
    SceneEdit operator()(const RailPointReplacement& edit) const {
        return RailPointReplacement{edit.index, Swapped(def.rails, edit.index, edit.point)};
    }
    SceneEdit operator()(const RailPointInsertion& edit) const {
        CheckIndex(def.rails, edit.index, 1);
        def.rails.insert(def.rails.begin() + static_cast<std::ptrdiff_t>(edit.index), edit.point);
        return RailPointRemoval{edit.index};
    }
    SceneEdit operator()(const RailPointRemoval& edit) const {
        CheckIndex(def.rails, edit.index, 0);
        const auto at = def.rails.begin() + static_cast<std::ptrdiff_t>(edit.index);
        RailPointInsertion inverse{edit.index, *at};
        def.rails.erase(at);
        return inverse;
    }
    SceneEdit operator()(const DepthReplacement& edit) const {
        return DepthReplacement{edit.index, Swapped(def.depths, edit.index, edit.depth)};
    }
    SceneEdit operator()(const DepthsReplacement& edit) const {
        // The whole old list is copied before it is overwritten, since the new one may differ in
        // length.
        DepthsReplacement inverse{def.depths};
        def.depths = edit.depths;
        return inverse;
    }
    SceneEdit operator()(const SceneFieldsReplacement& edit) const {
        SceneFieldsReplacement inverse{FieldsOf(def)};
        def.scene = edit.fields.scene;
        def.artbase = edit.fields.artbase;
        def.frontscale = edit.fields.frontscale;
        def.backscale = edit.fields.backscale;
        def.fronty = edit.fields.fronty;
        def.backy = edit.fields.backy;
        return inverse;
    }
};

}  // namespace

SceneFields FieldsOf(const TDEF& def) {
    // The values are matched by position, so two integers in the wrong order would still compile.
    return {def.scene, def.artbase, def.frontscale, def.backscale, def.fronty, def.backy};
}

// An inverse fits the scene as this edit left it: insertions and removals shift later indexes, so
// several edits must be undone last first.
SceneEdit ApplyEdit(TDEF& def, const SceneEdit& edit) { return std::visit(EditApplier{def}, edit); }

std::int32_t ClampToInt32(std::int64_t value) { return static_cast<std::int32_t>(std::clamp(value, kLowest, kHighest)); }

// Each axis is limited on its own, and the feet position stays where it was.
THotspot MovedHotspot(const THotspot& hotspot, std::int64_t dx, std::int64_t dy) {
    THotspot moved = hotspot;
    const std::int64_t kept_dx = KeptShift(hotspot.x1, hotspot.x2, dx);
    const std::int64_t kept_dy = KeptShift(hotspot.y1, hotspot.y2, dy);
    moved.x1 = static_cast<std::int32_t>(hotspot.x1 + kept_dx);
    moved.x2 = static_cast<std::int32_t>(hotspot.x2 + kept_dx);
    moved.y1 = static_cast<std::int32_t>(hotspot.y1 + kept_dy);
    moved.y2 = static_cast<std::int32_t>(hotspot.y2 + kept_dy);
    return moved;
}

THotspot ResizedHotspot(const THotspot& hotspot, HotspotHandle handle, std::int32_t x, std::int32_t y) {
    if (handle == HotspotHandle::kBody) return hotspot;
    THotspot resized = hotspot;
    const bool left = handle == HotspotHandle::kTopLeft || handle == HotspotHandle::kLeft ||
                      handle == HotspotHandle::kBottomLeft;
    const bool right = handle == HotspotHandle::kTopRight || handle == HotspotHandle::kRight ||
                       handle == HotspotHandle::kBottomRight;
    const bool top = handle == HotspotHandle::kTopLeft || handle == HotspotHandle::kTop ||
                     handle == HotspotHandle::kTopRight;
    const bool bottom = handle == HotspotHandle::kBottomLeft || handle == HotspotHandle::kBottom ||
                        handle == HotspotHandle::kBottomRight;
    // A corner handle sets one edge on each axis, a side handle only one edge.
    if (left) resized.x1 = x;
    if (right) resized.x2 = x;
    if (top) resized.y1 = y;
    if (bottom) resized.y2 = y;
    // Dragging the left edge of 10..20 to 25 gives 20..25. The dragged edge is then x2, so a
    // continued drag with the same handle must start from the original hotspot, not from this
    // result.
    if (resized.x1 > resized.x2) std::swap(resized.x1, resized.x2);
    if (resized.y1 > resized.y2) std::swap(resized.y1, resized.y2);
    return resized;
}

// A coordinate of -1 reads as absent.
THotspot HotspotWithFeet(const THotspot& hotspot, std::int32_t x, std::int32_t y) {
    THotspot moved = hotspot;
    moved.feet_x = x;
    moved.feet_y = y;
    return moved;
}

THotspot HotspotAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    THotspot hotspot = NewHotspot();
    hotspot.x1 = x;
    hotspot.y1 = y;
    // Edges are inclusive: x 100 with width 50 ends at 149. A width below 1 counts as 1, and an
    // end past the 32-bit range stops at its limit.
    hotspot.x2 = ClampToInt32(std::int64_t{x} + std::max(width, 1) - 1);
    hotspot.y2 = ClampToInt32(std::int64_t{y} + std::max(height, 1) - 1);
    return hotspot;
}

}  // namespace tharn
