// SPDX-License-Identifier: MIT
#include "viewer/EditGesture.h"

#include <optional>

#include "render/SceneHitTest.h"

namespace tharn {

namespace {

EditGrab Grabbed(EditGrab::Kind kind, std::size_t index, HotspotHandle handle = HotspotHandle::kBody,
                 bool on_selection = false) {
    return {kind, index, handle, on_selection};
}

// The feet marker under the point: any one while feet are drawn, else only
// the selected hotspot's.
std::optional<std::size_t> GrabbedFeet(const TDEF& def, const SceneSelection& selection, GrabScope scope,
                                       std::int32_t x, std::int32_t y) {
    // FeetAt searches all hotspots here, so the feet found may belong to one that is not selected.
    if (scope.feet) return FeetAt(def, x, y);
    if (!selection.IsHotspot() || selection.index >= def.hotspots.size()) return std::nullopt;
    // A scene holding just the selected hotspot lets FeetAt apply its usual test to that one
    // alone. Its answer would be index 0 in this scene, so the caller's index is returned instead.
    TDEF only;
    only.hotspots = {def.hotspots[selection.index]};
    if (FeetAt(only, x, y)) return selection.index;
    return std::nullopt;
}

}  // namespace

EditGrab GrabAt(const TDEF& def, const SceneSelection& selection, GrabScope scope, std::int32_t x, std::int32_t y) {
    // The selection may be older than the scene, for instance after a hotspot was removed, so its
    // index is checked before use.
    const bool hotspot_selected = selection.IsHotspot() && selection.index < def.hotspots.size();
    std::optional<HotspotHandle> handle;
    if (hotspot_selected) handle = HandleAt(def.hotspots[selection.index], x, y);
    // Corner and edge handles win at once, but a hit on the body is held back until rail points
    // and feet have been tried. Otherwise a large selected hotspot would cover the markers drawn
    // inside it.
    if (handle && *handle != HotspotHandle::kBody) return Grabbed(EditGrab::Kind::kHotspot, selection.index, *handle);
    if (scope.rails)
        if (const std::optional<std::size_t> point = RailPointAt(def, x, y))
            return Grabbed(EditGrab::Kind::kRailPoint, *point);
    if (const std::optional<std::size_t> feet = GrabbedFeet(def, selection, scope, x, y))
        return Grabbed(EditGrab::Kind::kFeet, *feet);
    // Only this case sets on_selection. The selected hotspot is preferred even when another lies
    // on top of it, so a selected hotspot underneath can still be dragged.
    if (handle) return Grabbed(EditGrab::Kind::kHotspot, selection.index, HotspotHandle::kBody, true);
    if (const std::optional<std::size_t> hotspot = HotspotToSelect(def, x, y, std::nullopt))
        return Grabbed(EditGrab::Kind::kHotspot, *hotspot);
    return {};
}

SceneSelection SelectionOf(const EditGrab& grab) {
    switch (grab.kind) {
        case EditGrab::Kind::kHotspot:
        // The index of a feet grab is that of the hotspot the feet belong to, so grabbing feet
        // selects the hotspot.
        case EditGrab::Kind::kFeet: return {SceneSelection::Kind::kHotspot, grab.index};
        case EditGrab::Kind::kRailPoint: return {SceneSelection::Kind::kRailPoint, grab.index};
        case EditGrab::Kind::kNothing: break;
    }
    return {};
}

EditDrag::EditDrag(const TDEF& def, const EditGrab& grab, std::int32_t x, std::int32_t y)
    : grab_(grab), start_x_(x), start_y_(y) {
    // The object is copied as it was at the press, so applying edits to the scene during the drag
    // does not change what EditTo starts from. An index outside its list throws std::out_of_range.
    if (grab.kind == EditGrab::Kind::kRailPoint) point_ = def.rails.at(grab.index);
    else if (grab.kind != EditGrab::Kind::kNothing) hotspot_ = def.hotspots.at(grab.index);
}

SceneEdit EditDrag::EditTo(std::int32_t x, std::int32_t y) {
    // Never set back to false: a drag that returns to the pressed pixel still counts as moved.
    if (x != start_x_ || y != start_y_) moved_ = true;
    // Offsets are taken in 64 bits since the difference of two 32-bit values may not fit in 32:
    // from -1 to 2147483647 is 2147483648. They run from the press, not from the last call, so
    // successive edits do not add up.
    const std::int64_t dx = std::int64_t{x} - start_x_;
    const std::int64_t dy = std::int64_t{y} - start_y_;
    switch (grab_.kind) {
        case EditGrab::Kind::kHotspot:
            if (grab_.handle == HotspotHandle::kBody) return HotspotReplacement{grab_.index, MovedHotspot(hotspot_, dx, dy)};
        {
            // The handle moves as far as the pointer has, wherever in the
            // handle's square the press was.
            const HandlePoint handle = HandleCentre(hotspot_, grab_.handle);
            // With handle.x at 30, a press at x 32 and the pointer now at 42, dx is 10 and the
            // edge goes to 40. Using the pointer itself would make it jump to 42.
            return HotspotReplacement{grab_.index, ResizedHotspot(hotspot_, grab_.handle, ClampToInt32(handle.x + dx),
                                                                  ClampToInt32(handle.y + dy))};
        }
        case EditGrab::Kind::kFeet:
            // The whole hotspot is replaced, but its rectangle stays as it was at the press. With
            // feet_x 5 and dx -10 the feet go to -5.
            return HotspotReplacement{grab_.index, HotspotWithFeet(hotspot_, ClampToInt32(hotspot_.feet_x + dx),
                                                                   ClampToInt32(hotspot_.feet_y + dy))};
        case EditGrab::Kind::kRailPoint:
            return RailPointReplacement{grab_.index,
                                        {ClampToInt32(point_.x + dx), ClampToInt32(point_.y + dy)}};
        case EditGrab::Kind::kNothing: break;
    }
    return DepthsReplacement{};  // never reached: a drag of nothing makes no edit
}

std::optional<SceneEdit> NudgeEdit(const TDEF& def, const SceneSelection& selection, std::int32_t dx,
                                   std::int32_t dy) {
    // Unlike a drag, a nudge starts from the scene's present values, so repeated key presses add
    // up once each edit is applied. An index outside its list gives no edit.
    if (selection.IsHotspot() && selection.index < def.hotspots.size())
        return HotspotReplacement{selection.index, MovedHotspot(def.hotspots[selection.index], dx, dy)};
    if (selection.IsRailPoint() && selection.index < def.rails.size()) {
        const TRailPoint& point = def.rails[selection.index];
        // Widened before adding, so a point at 2147483647 nudged by 1 stays there instead of
        // overflowing.
        return RailPointReplacement{selection.index,
                                    {ClampToInt32(std::int64_t{point.x} + dx), ClampToInt32(std::int64_t{point.y} + dy)}};
    }
    return std::nullopt;
}

std::string EditStatus(const TDEF& def, const EditGrab& grab) {
    const auto number = [](std::int32_t value) { return std::to_string(value); };
    switch (grab.kind) {
        case EditGrab::Kind::kHotspot: {
            // Leaving the switch gives the empty text, so a grab whose object is no longer in the
            // scene shows nothing.
            if (grab.index >= def.hotspots.size()) break;
            const THotspot& h = def.hotspots[grab.index];
            return "x1: " + number(h.x1) + ", y1: " + number(h.y1) + ", x2: " + number(h.x2) + ", y2: " + number(h.y2);
        }
        case EditGrab::Kind::kFeet: {
            if (grab.index >= def.hotspots.size()) break;
            const THotspot& h = def.hotspots[grab.index];
            return "feet_x: " + number(h.feet_x) + ", feet_y: " + number(h.feet_y);
        }
        case EditGrab::Kind::kRailPoint: {
            if (grab.index >= def.rails.size()) break;
            const TRailPoint& p = def.rails[grab.index];
            return "rail point " + std::to_string(grab.index + 1) + ": (" + number(p.x) + ", " + number(p.y) + ")";
        }
        case EditGrab::Kind::kNothing: break;
    }
    return {};
}

}  // namespace tharn
