// SPDX-License-Identifier: MIT
#include "comparison/DifferenceJson.h"

#include <nlohmann/json.hpp>

#include "common/GameText.h"

namespace tharn {

namespace {

using Json = nlohmann::ordered_json;

// Turns entry differences into one JSON document, built from the inside out: values, then
// hotspots, rail points and pictures, then entries, then the whole. The functions share no state;
// each returns a finished Json that its caller moves or copies into place. The Json type keeps
// keys in the order they are assigned, so the order of the statements is the order a reader of the
// output sees. A side that does not exist is mostly written as null, so that its key stays
// present.
const char* ListChangeWord(ListChange change) {
    switch (change) {
        case ListChange::kAdded: return "added";
        case ListChange::kRemoved: return "removed";
        case ListChange::kChanged: break;
    }
    return "changed";
}

const char* EntryChangeWord(EntryChange change) {
    switch (change) {
        case EntryChange::kAdded: return "added";
        case EntryChange::kRemoved: return "removed";
        case EntryChange::kChanged: break;
    }
    return "changed";
}

// A number stays a JSON number. Text goes through GameTextToUtf8 first, because JSON strings must
// be UTF-8.
Json ValueJson(const SceneValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return GameTextToUtf8(std::get<std::string>(value));
}

Json ChangesJson(const std::vector<ValueChange>& changes) {
    Json list = Json::array();
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // each change is an object with three keys, not an array of arrays.
    for (const ValueChange& change : changes)
        list.push_back({{"key", change.key}, {"old", ValueJson(change.old_value)}, {"new", ValueJson(change.new_value)}});
    return list;
}

// A number of 0 marks the side that lacks the item, as the old side of an added hotspot does, and
// is written as null.
Json NumberOrNull(std::size_t number) { return number == 0 ? Json(nullptr) : Json(number); }

Json HotspotJson(const HotspotDifference& hotspot) {
    Json object;
    object["change"] = ListChangeWord(hotspot.change);
    object["old_number"] = NumberOrNull(hotspot.old_number);
    object["new_number"] = NumberOrNull(hotspot.new_number);
    // A removed hotspot is described from its old side; added and changed ones are described from
    // the new side.
    const THotspot& shown = hotspot.change == ListChange::kRemoved ? hotspot.old_hotspot : hotspot.new_hotspot;
    object["name"] = GameTextToUtf8(shown.name);
    // A changed hotspot tells only what changed, as offsets and key values. An added or removed
    // one has nothing to be measured against, so it gives its whole rectangle.
    if (hotspot.change == ListChange::kChanged) {
        object["moved"] = {hotspot.moved_x, hotspot.moved_y};
        object["resized"] = {hotspot.resized_x, hotspot.resized_y};
        object["keys"] = ChangesJson(hotspot.keys);
    } else {
        object["rectangle"] = {shown.x1, shown.y1, shown.x2, shown.y2};
    }
    return object;
}

// Two bare numbers in braces make an array, so the point (5, 7) is written as [5,7].
Json PointJson(const TRailPoint& point) { return {point.x, point.y}; }

Json SceneJson(const SceneDifference& scene) {
    Json object;
    object["fields"] = ChangesJson(scene.fields);
    Json rails = Json::array();
    for (const RailPointDifference& point : scene.rails) {
        Json one;
        one["change"] = ListChangeWord(point.change);
        one["old_number"] = NumberOrNull(point.old_number);
        one["new_number"] = NumberOrNull(point.new_number);
        // Both branches have to be Json for the conditional to compile, hence Json(nullptr) and
        // not a plain nullptr.
        one["old"] = point.change == ListChange::kAdded ? Json(nullptr) : PointJson(point.old_point);
        one["new"] = point.change == ListChange::kRemoved ? Json(nullptr) : PointJson(point.new_point);
        rails.push_back(std::move(one));
    }
    object["rails"] = std::move(rails);
    object["depths"] = scene.depths_changed ? Json{{"old", scene.old_depths}, {"new", scene.new_depths}} : Json(nullptr);
    Json hotspots = Json::array();
    for (const HotspotDifference& hotspot : scene.hotspots) hotspots.push_back(HotspotJson(hotspot));
    object["hotspots"] = std::move(hotspots);
    return object;
}

Json PictureJson(const PictureChange& picture) {
    const PictureDifference& d = picture.difference;
    Json object;
    // A negative frame marks a picture that is not a frame of a sprite file; it has no block or
    // frame to name.
    if (picture.frame >= 0) {
        object["block"] = picture.block;
        object["frame"] = picture.frame;
    }
    object["change"] = ListChangeWord(picture.change);
    object["old_size"] = picture.change == ListChange::kAdded ? Json(nullptr) : Json{d.old_width, d.old_height};
    object["new_size"] = picture.change == ListChange::kRemoved ? Json(nullptr) : Json{d.new_width, d.new_height};
    object["pixels_changed"] = d.pixels_changed;
    object["box"] = d.box ? Json{d.box->left, d.box->top, d.box->right, d.box->bottom} : Json(nullptr);
    object["palette_only"] = picture.palette_only;
    // The path is empty unless the changed_picture callback gave one, so null means that no
    // picture was written for this change.
    object["diff_png"] = picture.written.empty() ? Json(nullptr) : Json(picture.written);
    return object;
}

Json EntryJson(const EntryDifference& difference) {
    Json object;
    object["name"] = difference.name;
    object["change"] = EntryChangeWord(difference.change);
    object["kind"] = difference.kind == GameFileKind::kOther ? "other" : std::string(KindText(difference.kind));
    if (difference.change != EntryChange::kAdded) object["old_size"] = difference.old_size;
    if (difference.change != EntryChange::kRemoved) object["new_size"] = difference.new_size;
    // Added and removed entries end here: their contents are not compared, so the fields below
    // would say nothing about them.
    if (difference.change != EntryChange::kChanged) return object;
    object["first_difference"] = difference.first_difference;
    if (difference.scene) object["scene"] = SceneJson(*difference.scene);
    // The two arrays are written even when they are empty. This tells pictures that were read and
    // found alike from pictures that could not be read.
    if (difference.pictures_read) {
        Json palettes = Json::array();
        for (const PaletteChange& palette : difference.palettes)
            palettes.push_back({{"block", palette.block}, {"entries_changed", palette.entries}});
        object["palettes"] = std::move(palettes);
        Json pictures = Json::array();
        for (const PictureChange& picture : difference.pictures) pictures.push_back(PictureJson(picture));
        object["pictures"] = std::move(pictures);
    }
    if (!difference.not_read.empty()) object["not_read"] = difference.not_read;
    return object;
}

}  // namespace

std::string ComparisonJsonText(const std::string& old_label, const std::string& new_label,
                               const std::vector<EntryDifference>& differences) {
    Json document;
    document["a"] = old_label;
    document["b"] = new_label;
    Json entries = Json::array();
    for (const EntryDifference& difference : differences) entries.push_back(EntryJson(difference));
    document["entries"] = std::move(entries);
    // An indent of -1 puts everything on one line, and false leaves characters beyond ASCII as
    // they are instead of escaping them. The replace handler matters for labels and names, which
    // are not converted here: the default handler throws on a bad byte.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tharn
