// SPDX-License-Identifier: MIT
// What changed between two scene models, in the scene's own terms: its
// fields, each hotspot added, removed, moved or resized and each of its keys
// with the old and the new value, its rail points and its depths. A plain
// function of two TDEFs, for every face that tells a scene's changes (tharn
// diff, a mod's check).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "scene/DEFTypes.h"

namespace tharn {

// A key's value: a number, or a text as stored (the file's bytes).
using SceneValue = std::variant<std::int32_t, std::string>;

struct ValueChange {
    std::string key;  // as the scene file writes it: "artbase", "feet_x"
    SceneValue old_value;
    SceneValue new_value;
};

enum class ListChange { kAdded, kRemoved, kChanged };

struct HotspotDifference {
    ListChange change = ListChange::kChanged;
    // Counted from 1 in the order of each file; 0 on the side that has none.
    std::size_t old_number = 0;
    std::size_t new_number = 0;
    THotspot old_hotspot;  // as the old scene holds it (default for an added one)
    THotspot new_hotspot;  // as the new scene holds it (default for a removed one)
    // Of a changed one: how far its top left corner (x1, y1) moved, and how
    // much its width (x2 - x1) and height (y2 - y1) grew.
    std::int64_t moved_x = 0;
    std::int64_t moved_y = 0;
    std::int64_t resized_x = 0;
    std::int64_t resized_y = 0;
    // Of a changed one: every other key whose value differs, in the order
    // the file writes them.
    std::vector<ValueChange> keys;

    bool Moved() const { return moved_x != 0 || moved_y != 0; }
    bool Resized() const { return resized_x != 0 || resized_y != 0; }
};

struct RailPointDifference {
    ListChange change = ListChange::kChanged;
    std::size_t old_number = 0;  // counted from 1; 0 on the side that has none
    std::size_t new_number = 0;
    TRailPoint old_point;
    TRailPoint new_point;
};

struct SceneDifference {
    std::vector<ValueChange> fields;  // scene, artbase, the scales and ys
    std::vector<HotspotDifference> hotspots;
    std::vector<RailPointDifference> rails;
    bool depths_changed = false;
    TDepths old_depths;
    TDepths new_depths;

    bool Empty() const { return fields.empty() && hotspots.empty() && rails.empty() && !depths_changed; }
};

// The changes that turn old_scene into new_scene. Hotspots are lined up by
// name (AlignLists): one of the same name in the same order is the same
// hotspot, moved or changed; between two such, as many on both sides are
// the same ones in order (renamed), else removed and added. Rail points are
// lined up by place the same way: a point between two that stayed, where
// both sides hold as many, moved.
SceneDifference CompareScenes(const TDEF& old_scene, const TDEF& new_scene);

}  // namespace tharn
