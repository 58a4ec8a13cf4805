// SPDX-License-Identifier: MIT
// The property dialogs' contents: the keys of a hotspot, the scene's own
// fields and its depths as texts to edit, and the checked values read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "scene/DEFTypes.h"
#include "scene/SceneEdit.h"

namespace tharn {

// One entry of a choice field: what the list shows and the number it stands for.
struct PropertyChoice {
    std::string shown;  // UTF-8
    std::int32_t value;
};

// One field: its key as the scene file names it, its value as text (UTF-16,
// as typed), and for a choice field the entries to offer (the value is then
// the chosen entry's number as text).
struct PropertyField {
    std::string key;
    std::u16string value;
    std::vector<PropertyChoice> choices;
    // A player's text (name, verb, prep): the bytes the scene held, kept as
    // they are while the value is left as shown, so that a byte the game
    // shows alike (Windows-1252's Ä and the game's 0x01) is not changed by
    // an unrelated edit.
    std::string bytes = {};
};

struct PropertySheet {
    std::string title;  // UTF-8
    std::vector<PropertyField> fields;
    // The key of the field that gets the focus when the dialog opens (the
    // one refused last); empty for the first field.
    std::string focus_key = {};

    // The field of that key; null when there is none.
    PropertyField* Field(const std::string& key);
    const PropertyField* Field(const std::string& key) const;
};

// The field a refusal of the sheet names ("key: reason"); empty when it
// names none of the sheet's fields.
std::string RefusedField(const PropertySheet& sheet, const std::string& reason);

// The twelve facing directions, clockwise from straight up, and "none" (-1).
std::vector<PropertyChoice> FacingChoices();

// Every key of the hotspot: x1, y1, x2, y2, sprite, name, verb, prep,
// feet_x, feet_y, syntax, facing (a choice), cursor. name, verb and prep are
// shown as the game shows them, its bytes 0x01, 0x03, 0x04 and 0x05 as Ä,
// Ö, Ü and ß, and typed letters are read back as those bytes. A facing outside the
// twelve directions is offered as a choice of its own, so that it is kept.
PropertySheet HotspotSheet(const THotspot& hotspot);
// The hotspot the sheet describes; refused, with "key: " and the reason, for
// a text the file cannot hold, a number outside the 32-bit range, x1 > x2 or
// y1 > y2, or feet_y without feet_x.
Result<THotspot> HotspotFromSheet(const PropertySheet& sheet);

// scene, artbase, frontscale, backscale, fronty, backy.
PropertySheet SceneFieldsSheet(const SceneFields& fields);
Result<SceneFields> SceneFieldsFromSheet(const PropertySheet& sheet);

// One field, depths, the values separated by ", ".
PropertySheet DepthsSheet(const TDepths& depths);
Result<TDepths> DepthsFromSheet(const PropertySheet& sheet);

}  // namespace tharn
