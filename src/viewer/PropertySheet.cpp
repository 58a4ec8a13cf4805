// SPDX-License-Identifier: MIT
#include "viewer/PropertySheet.h"

#include <algorithm>
#include <functional>

#include "common/GameText.h"
#include "common/Windows1252.h"
#include "scene/SceneValues.h"

namespace tharn {

namespace {

// Turns scene values into sheets of text fields, and edited sheets back into checked values. Each
// sheet builder has a FromSheet counterpart that runs a SheetReader over the same keys, so a key
// must be spelled alike on both sides or the read ends in a "missing" refusal. Refusals have the
// form "key: reason", from which RefusedField recovers the field to return to. A value is handed
// back only when no field was refused.
std::u16string Digits(std::int32_t value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

PropertyField Text(const char* key, const std::string& bytes) { return {key, Windows1252ToUtf16(bytes), {}}; }
PropertyField PlayerText(const char* key, const std::string& bytes) { return {key, GameTextToUtf16(bytes), {}, bytes}; }
PropertyField Number(const char* key, std::int32_t value) { return {key, Digits(value), {}}; }

// Reads the sheet's fields one by one; the first refusal is kept with its key.
class SheetReader {
public:
    explicit SheetReader(const PropertySheet& sheet) : sheet_(sheet) {}

    void ReadText(const char* key, std::string& field) { Read(key, field, SceneText); }
    // A value left as shown keeps the bytes it was shown from.
    void ReadPlayerText(const char* key, std::string& field) {
        const PropertyField* read = sheet_.Field(key);
        // Decoding the kept bytes again tells an untouched value from an edited one. Untouched
        // bytes skip ScenePlayerText; a missing field or an earlier refusal falls through to Read,
        // which deals with both.
        if (refusal_.empty() && read != nullptr && read->value == GameTextToUtf16(read->bytes)) {
            field = read->bytes;
            return;
        }
        Read(key, field, ScenePlayerText);
    }
    void ReadName(const char* key, std::string& field) { Read(key, field, SceneName); }
    void ReadNumber(const char* key, std::int32_t& field) { Read(key, field, SceneNumber); }
    void ReadDepths(const char* key, TDepths& field) { Read(key, field, SceneDepths); }
    void Refuse(const std::string& reason) {
        if (refusal_.empty()) refusal_ = reason;
    }
    const std::string& Refusal() const { return refusal_; }

private:
    template <typename T, typename Check>
    void Read(const char* key, T& field, Check check) {
        // After a refusal the later targets stay unset, so callers must look at Refusal() before
        // they use what was read.
        if (!refusal_.empty()) return;
        const PropertyField* read = sheet_.Field(key);
        if (read == nullptr) return Refuse(std::string(key) + ": missing");
        Result<T> value = check(read->value);
        if (!value) return Refuse(std::string(key) + ": " + value.Reason());
        field = std::move(value).Value();
    }

    // Held by reference: the sheet must outlive the reader.
    const PropertySheet& sheet_;
    std::string refusal_;
};

}  // namespace

// The first field with the key wins. The pointer goes into the fields vector, so adding or
// removing fields can leave it dangling.
PropertyField* PropertySheet::Field(const std::string& key) {
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const PropertyField& f) { return f.key == key; });
    return found == fields.end() ? nullptr : &*found;
}

const PropertyField* PropertySheet::Field(const std::string& key) const {
    // The other overload only searches, so casting const away changes nothing, and the result is
    // const again.
    return const_cast<PropertySheet*>(this)->Field(key);
}

std::vector<PropertyChoice> FacingChoices() {
    std::vector<PropertyChoice> choices{{"none", -1}};
    const char* const kDirections[12] = {"up",         "1 o'clock", "2 o'clock",  "right",       "4 o'clock",
                                         "5 o'clock",  "down",      "7 o'clock",  "8 o'clock",   "left",
                                         "10 o'clock", "11 o'clock"};
    // The code is the index of its direction: 3 gives "3: right".
    for (std::int32_t code = 0; code < 12; ++code)
        choices.push_back({std::to_string(code) + ": " + kDirections[code], code});
    return choices;
}

std::string RefusedField(const PropertySheet& sheet, const std::string& reason) {
    // Cuts at the first ": ", so the reason itself may hold more of them: "x2: the right edge must
    // not lie left of x1" gives "x2". A prefix that is no key of this sheet gives an empty result.
    const std::size_t colon = reason.find(": ");
    if (colon == std::string::npos) return {};
    const std::string key = reason.substr(0, colon);
    return sheet.Field(key) != nullptr ? key : std::string();
}

PropertySheet HotspotSheet(const THotspot& hotspot) {
    PropertyField facing = Number("facing", hotspot.facing);
    facing.choices = FacingChoices();
    // The list already covers -1 to 11; a facing of 12 adds the entry "12: not a direction".
    if (hotspot.facing < -1 || hotspot.facing > 11)
        facing.choices.push_back({std::to_string(hotspot.facing) + ": not a direction", hotspot.facing});
    return {"Hotspot",
            {Number("x1", hotspot.x1), Number("y1", hotspot.y1), Number("x2", hotspot.x2), Number("y2", hotspot.y2),
             Text("sprite", hotspot.sprite), PlayerText("name", hotspot.name), PlayerText("verb", hotspot.verb),
             PlayerText("prep", hotspot.prep), Number("feet_x", hotspot.feet_x), Number("feet_y", hotspot.feet_y),
             Number("syntax", hotspot.syntax), facing, Number("cursor", hotspot.cursor)}};
}

Result<THotspot> HotspotFromSheet(const PropertySheet& sheet) {
    THotspot hotspot = NewHotspot();
    SheetReader reader(sheet);
    // Only the first element names std::pair; the list's type is deduced from it and the other
    // braces convert to it. The order of the reads decides which of several bad fields is
    // reported.
    for (auto [key, field] : {std::pair{"x1", &hotspot.x1}, {"y1", &hotspot.y1}, {"x2", &hotspot.x2}, {"y2", &hotspot.y2}})
        reader.ReadNumber(key, *field);
    reader.ReadText("sprite", hotspot.sprite);
    for (auto [key, field] : {std::pair{"name", &hotspot.name}, {"verb", &hotspot.verb}, {"prep", &hotspot.prep}})
        reader.ReadPlayerText(key, *field);
    for (auto [key, field] : {std::pair{"feet_x", &hotspot.feet_x}, {"feet_y", &hotspot.feet_y},
                              {"syntax", &hotspot.syntax}, {"facing", &hotspot.facing}, {"cursor", &hotspot.cursor}})
        reader.ReadNumber(key, *field);
    if (!reader.Refusal().empty()) return Refusal{reader.Refusal()};
    // The edges can be compared only once both are known to be read. Equal edges pass; x1 = 10
    // with x2 = 9 is refused under x2.
    if (hotspot.x1 > hotspot.x2) return Refusal{"x2: the right edge must not lie left of x1"};
    if (hotspot.y1 > hotspot.y2) return Refusal{"y2: the bottom edge must not lie above y1"};
    if (const std::string problem = HotspotKeepingProblem(hotspot); !problem.empty())
        return Refusal{"feet_y: " + problem};
    return hotspot;
}

PropertySheet SceneFieldsSheet(const SceneFields& fields) {
    return {"Scene",
            {Text("scene", fields.scene), Text("artbase", fields.artbase), Number("frontscale", fields.frontscale),
             Number("backscale", fields.backscale), Number("fronty", fields.fronty), Number("backy", fields.backy)}};
}

Result<SceneFields> SceneFieldsFromSheet(const PropertySheet& sheet) {
    SceneFields fields;
    SheetReader reader(sheet);
    reader.ReadName("scene", fields.scene);
    reader.ReadText("artbase", fields.artbase);
    for (auto [key, field] : {std::pair{"frontscale", &fields.frontscale}, {"backscale", &fields.backscale},
                              {"fronty", &fields.fronty}, {"backy", &fields.backy}})
        reader.ReadNumber(key, *field);
    if (!reader.Refusal().empty()) return Refusal{reader.Refusal()};
    return fields;
}

PropertySheet DepthsSheet(const TDepths& depths) {
    const std::string text = DepthsText(depths);
    return {"Depths", {{"depths", std::u16string(text.begin(), text.end()), {}}}};
}

Result<TDepths> DepthsFromSheet(const PropertySheet& sheet) {
    TDepths depths;
    SheetReader reader(sheet);
    // The whole list is one field, so a refusal applies to all of it, and depths is returned only
    // after this call has set it.
    reader.ReadDepths("depths", depths);
    if (!reader.Refusal().empty()) return Refusal{reader.Refusal()};
    return depths;
}

}  // namespace tharn
