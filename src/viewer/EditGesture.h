// SPDX-License-Identifier: MIT
// The editor's pointer gestures over the model: what a press grabs, the
// edit a drag makes of it, and the values the status bar shows meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "render/SelectionOverlay.h"
#include "scene/DEFTypes.h"
#include "scene/SceneEdit.h"

namespace tharn {

// What a press took hold of.
struct EditGrab {
    enum class Kind { kNothing, kHotspot, kFeet, kRailPoint };
    Kind kind = Kind::kNothing;
    std::size_t index = 0;
    HotspotHandle handle = HotspotHandle::kBody;  // for kHotspot
    // A press on the body of the hotspot already selected: released without
    // a move, it selects the next one below the pointer instead.
    bool on_selection = false;
    bool operator==(const EditGrab&) const = default;
};

// Which overlays can be grabbed: rail points while the rails are drawn, feet
// markers while the feet are drawn (the selected hotspot's always).
struct GrabScope {
    bool rails = false;
    bool feet = false;
};

// What a press at (x, y) grabs, in this order: a corner or edge handle of the
// selected hotspot, a rail point, a feet marker, the selected hotspot's
// body, the topmost hotspot under the point; else nothing.
EditGrab GrabAt(const TDEF& def, const SceneSelection& selection, GrabScope scope, std::int32_t x, std::int32_t y);

// The selection a grab leaves.
SceneSelection SelectionOf(const EditGrab& grab);

// A drag from where the press was, with what it grabbed as it was then.
class EditDrag {
public:
    EditDrag(const TDEF& def, const EditGrab& grab, std::int32_t x, std::int32_t y);

    const EditGrab& Grab() const { return grab_; }
    // Whether the pointer has left the pressed pixel since the press.
    bool Moved() const { return moved_; }
    // The edit that puts the grabbed object where a drag to (x, y) takes it:
    // a hotspot moved or resized, feet or a rail point moved, each by as far
    // as the pointer moved from the press.
    SceneEdit EditTo(std::int32_t x, std::int32_t y);

private:
    EditGrab grab_;
    std::int32_t start_x_, start_y_;
    THotspot hotspot_;
    TRailPoint point_;
    bool moved_ = false;
};

// The arrow keys' move of the selection by (dx, dy): a hotspot moves whole,
// a rail point by itself. Nothing for no selection.
std::optional<SceneEdit> NudgeEdit(const TDEF& def, const SceneSelection& selection, std::int32_t dx,
                                   std::int32_t dy);

// The status bar's text for what is being edited: "x1: 10, y1: 20, x2: 30,
// y2: 40" for a hotspot, "feet_x: 5, feet_y: 6" for its feet, "rail point 3:
// (7, 8)" for a rail point (counted from 1); empty for nothing.
std::string EditStatus(const TDEF& def, const EditGrab& grab);

}  // namespace tharn
