// SPDX-License-Identifier: MIT
#include "samples/HallScene.h"

#include "samples/HallLayout.h"
#include "scene/DEFExport.h"

namespace tharn::samples {

namespace {

// Facing codes: twelve directions clockwise from straight up.
constexpr int kFacingUp = 0;
constexpr int kFacingUpRight = 1;
constexpr int kFacingRight = 3;
constexpr int kFacingDown = 6;
// One step before straight up, as the codes go round: a step is 30 degrees.
constexpr int kFacingUpLeft = 11;

// Fields not set here keep what NewHotspot gave them. The lamp, for one, never goes through
// WithFeet and so keeps the default feet and facing.
THotspot Spot(const Box& box, const char* name, const char* verb, const char* prep) {
    THotspot hotspot = NewHotspot();
    hotspot.x1 = box.x1;
    hotspot.y1 = box.y1;
    hotspot.x2 = box.x2;
    hotspot.y2 = box.y2;
    hotspot.name = name;
    hotspot.verb = verb;
    hotspot.prep = prep;
    return hotspot;
}

// Takes and returns the hotspot by value, so that calls can be nested inside an initialiser list.
THotspot WithFeet(THotspot hotspot, int feet_x, int feet_y, int facing) {
    hotspot.feet_x = feet_x;
    hotspot.feet_y = feet_y;
    hotspot.facing = facing;
    return hotspot;
}

THotspot WithNumbers(THotspot hotspot, int syntax, int cursor) {
    hotspot.syntax = syntax;
    hotspot.cursor = cursor;
    return hotspot;
}

THotspots HallHotspots() {
    // Built apart from the list because it also needs a sprite.
    THotspot door = WithNumbers(WithFeet(Spot(kDoor, "door", "open", "with"), 258, 136, kFacingUp), 1, 3);
    door.sprite = "walker";
    // "Grüße aus Österreich und Ägypten", the caption of the picture.
    const char* caption = "Gr\x04\x05" "e aus \x03sterreich und \x01gypten";
    // The caption is split after \x05 because a hex escape takes in every hex digit that follows:
    // joined to the e it would be read as the single byte 0x5E.
    return {
        door,
        WithNumbers(WithFeet(Spot(kWindow, "window", "look", "through"), 84, 140, kFacingUpLeft), 0, 1),
        WithNumbers(WithFeet(Spot(kPainting, "picture", "read", caption), 168, 132, kFacingUp), 2, 1),
        WithNumbers(WithFeet(Spot(kTable, "table", "push", ""), 145, 192, kFacingUp), 0, 2),
        WithNumbers(WithFeet(Spot(kVase, "vase", "take", "from"), 120, 190, kFacingUpRight), 1, 2),
        WithNumbers(Spot(kLamp, "lamp", "switch on", ""), 0, 2),
        WithNumbers(WithFeet(Spot(kChair, "chair", "sit", "on"), 190, 186, kFacingRight), 1, 2),
        WithNumbers(WithFeet(Spot(kRug, "rug", "look", "under"), 56, 162, kFacingDown), 0, 1),
    };
}

}  // namespace

TDEF HallScene(const std::string& artbase) {
    TDEF def;
    MakeEmpty(def);
    def.scene = "hall";
    def.artbase = artbase;
    def.frontscale = 100;
    def.backscale = 60;
    def.fronty = kHallHeight - 1;
    def.backy = kFloorTop;
    def.rails = {{10, 186}, {44, 162}, {84, 140}, {130, 132}, {200, 132}, {258, 136}, {290, 150}, {312, 178}};
    // The same rows at which DrawHallLayer starts its far, middle and near bands.
    def.depths = {kFloorTop, kMiddleBandTop, kNearBandTop};
    def.hotspots = HallHotspots();
    return def;
}

std::string SceneText(const TDEF& def) {
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    std::string text;
    // The last line gets its LF too; with no lines the text is empty.
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace tharn::samples
