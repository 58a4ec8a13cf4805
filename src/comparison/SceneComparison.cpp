// SPDX-License-Identifier: MIT
#include "comparison/SceneComparison.h"

#include "comparison/ListAlignment.h"

namespace tharn {

namespace {

// Builds the difference of two scenes from separate comparisons of their fields, hotspots, rail
// points and depths. A field leaves an entry only when its values differ. Hotspots and rail points
// first go through AlignLists, whose steps carry an index into the old list, the new list or both:
// a step with one index becomes a removal or an addition, and a step with both is kept only if the
// two items differ. Depths are compared as a whole.
template <typename T>
void AddIfChanged(std::vector<ValueChange>& changes, const char* key, const T& old_value, const T& new_value) {
    if (old_value != new_value) changes.push_back({key, SceneValue(old_value), SceneValue(new_value)});
}

std::vector<ValueChange> FieldChanges(const TDEF& old_scene, const TDEF& new_scene) {
    std::vector<ValueChange> changes;
    AddIfChanged(changes, "scene", old_scene.scene, new_scene.scene);
    AddIfChanged(changes, "artbase", old_scene.artbase, new_scene.artbase);
    AddIfChanged(changes, "frontscale", old_scene.frontscale, new_scene.frontscale);
    AddIfChanged(changes, "backscale", old_scene.backscale, new_scene.backscale);
    AddIfChanged(changes, "fronty", old_scene.fronty, new_scene.fronty);
    AddIfChanged(changes, "backy", old_scene.backy, new_scene.backy);
    return changes;
}

// Leaves out x1, y1, x2 and y2, which HotspotChanges reports as a move and a resize instead, so a
// hotspot that only moved has no keys here.
std::vector<ValueChange> KeyChanges(const THotspot& old_hotspot, const THotspot& new_hotspot) {
    std::vector<ValueChange> changes;
    AddIfChanged(changes, "sprite", old_hotspot.sprite, new_hotspot.sprite);
    AddIfChanged(changes, "name", old_hotspot.name, new_hotspot.name);
    AddIfChanged(changes, "verb", old_hotspot.verb, new_hotspot.verb);
    AddIfChanged(changes, "prep", old_hotspot.prep, new_hotspot.prep);
    AddIfChanged(changes, "feet_x", old_hotspot.feet_x, new_hotspot.feet_x);
    AddIfChanged(changes, "feet_y", old_hotspot.feet_y, new_hotspot.feet_y);
    AddIfChanged(changes, "syntax", old_hotspot.syntax, new_hotspot.syntax);
    AddIfChanged(changes, "facing", old_hotspot.facing, new_hotspot.facing);
    AddIfChanged(changes, "cursor", old_hotspot.cursor, new_hotspot.cursor);
    return changes;
}

// Widens before subtracting, since the distance between two 32-bit values can need 33 bits:
// -2147483648 to 2147483647 gives 4294967295.
std::int64_t Extent(std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; }

std::vector<HotspotDifference> HotspotChanges(const THotspots& old_list, const THotspots& new_list) {
    std::vector<HotspotDifference> changes;
    // Only the name decides a match, so a hotspot with another box or verb still pairs with its
    // old self and is reported as changed.
    const auto same_name = [&](std::size_t i, std::size_t j) { return old_list[i].name == new_list[j].name; };
    for (const AlignedPair& step : AlignLists(old_list.size(), new_list.size(), same_name)) {
        HotspotDifference change;
        if (step.old_index) {
            change.old_number = *step.old_index + 1;
            change.old_hotspot = old_list[*step.old_index];
        }
        if (step.new_index) {
            change.new_number = *step.new_index + 1;
            change.new_hotspot = new_list[*step.new_index];
        }
        if (!step.new_index) {
            change.change = ListChange::kRemoved;
        } else if (!step.old_index) {
            change.change = ListChange::kAdded;
        } else {
            const THotspot& was = change.old_hotspot;
            const THotspot& is = change.new_hotspot;
            // Identical pairs leave the loop here, before the push, so unchanged hotspots never
            // reach the result.
            if (was == is) continue;
            // For x1 from 10 to 15 and x2 from 30 to 40, moved_x is 5 and resized_x is 25 - 20 =
            // 5. A plain shift moves both corners alike and leaves the resize at 0.
            change.moved_x = std::int64_t{is.x1} - was.x1;
            change.moved_y = std::int64_t{is.y1} - was.y1;
            change.resized_x = Extent(is.x1, is.x2) - Extent(was.x1, was.x2);
            change.resized_y = Extent(is.y1, is.y2) - Extent(was.y1, was.y2);
            change.keys = KeyChanges(was, is);
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<RailPointDifference> RailChanges(const TRails& old_rails, const TRails& new_rails) {
    std::vector<RailPointDifference> changes;
    const auto same_place = [&](std::size_t i, std::size_t j) { return old_rails[i] == new_rails[j]; };
    for (const AlignedPair& step : AlignLists(old_rails.size(), new_rails.size(), same_place)) {
        RailPointDifference change;
        if (step.old_index) {
            change.old_number = *step.old_index + 1;
            change.old_point = old_rails[*step.old_index];
        }
        if (step.new_index) {
            change.new_number = *step.new_index + 1;
            change.new_point = new_rails[*step.new_index];
        }
        // A pair with both indexes and different points keeps the default kChanged, so no branch
        // sets it.
        if (!step.new_index) change.change = ListChange::kRemoved;
        else if (!step.old_index) change.change = ListChange::kAdded;
        else if (change.old_point == change.new_point) continue;
        changes.push_back(change);
    }
    return changes;
}

}  // namespace

SceneDifference CompareScenes(const TDEF& old_scene, const TDEF& new_scene) {
    SceneDifference difference;
    difference.fields = FieldChanges(old_scene, new_scene);
    difference.hotspots = HotspotChanges(old_scene.hotspots, new_scene.hotspots);
    difference.rails = RailChanges(old_scene.rails, new_scene.rails);
    // The two copies are filled only on a difference; otherwise they stay default, so
    // depths_changed has to be looked at before them.
    if (old_scene.depths != new_scene.depths) {
        difference.depths_changed = true;
        difference.old_depths = old_scene.depths;
        difference.new_depths = new_scene.depths;
    }
    return difference;
}

}  // namespace tharn
