// SPDX-License-Identifier: MIT
#include "samples/HallScene.h"

#include "samples/HallLayout.h"

namespace tharn::samples {

namespace {

// Facing codes: twelve directions clockwise from straight up.
constexpr int kFacingUp = 0;
constexpr int kFacingUpRight = 1;
constexpr int kFacingRight = 3;
constexpr int kFacingDown = 6;
constexpr int kFacingUpLeft = 11;
constexpr int kNoFacing = -1;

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

THotspot WithFeet(THotspot hotspot, int feetX, int feetY, int facing) {
    hotspot.feet_x = feetX;
    hotspot.feet_y = feetY;
    hotspot.facing = facing;
    return hotspot;
}

THotspot WithNumbers(THotspot hotspot, int syntax, int cursor) {
    hotspot.syntax = syntax;
    hotspot.cursor = cursor;
    return hotspot;
}

THotspots HallHotspots() {
    THotspot door = WithNumbers(WithFeet(Spot(kDoor, "door", "open", "with"), 258, 136, kFacingUp), 1, 3);
    door.sprite = "walker";
    // "Grüße aus Österreich und Ägypten", the caption of the picture.
    const char* caption = "Gr\x04\x05" "e aus \x03sterreich und \x01gypten";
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

void AppendRails(std::string& text, const TRails& rails) {
    text += "rails {\n";
    int lines = 0;
    std::string line = "\t";
    for (std::size_t i = 0; i < rails.size(); ++i) {
        line += "(" + std::to_string(rails[i].x) + ", " + std::to_string(rails[i].y) + ") ";
        if (i % 4 == 3 || i + 1 == rails.size()) {
            text += line + "\n";
            line = "\t";
            ++lines;
        }
    }
    for (; lines < 8; ++lines) text += "\t\n";
    text += "}\n\n";
}

void AppendHotspot(std::string& text, const THotspot& hotspot) {
    text += "\t{ " + std::to_string(hotspot.x1) + ", " + std::to_string(hotspot.y1) + ", " +
            std::to_string(hotspot.x2) + ", " + std::to_string(hotspot.y2) + ",";
    if (!hotspot.sprite.empty()) text += " sprite: \"" + hotspot.sprite + "\",";
    text += " name: \"" + hotspot.name + "\", verb: \"" + hotspot.verb + "\", prep: \"" + hotspot.prep + "\",\n";
    if (hotspot.feet_x != -1)
        text += "\t  feet_x: " + std::to_string(hotspot.feet_x) + ", feet_y: " + std::to_string(hotspot.feet_y) + ",";
    text += " syntax: " + std::to_string(hotspot.syntax) + ", facing: " + std::to_string(hotspot.facing) +
            ", cursor: " + std::to_string(hotspot.cursor) + " }\n";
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
    def.depths = {kFloorTop, kMiddleBandTop, kNearBandTop};
    def.hotspots = HallHotspots();
    return def;
}

std::string SceneText(const TDEF& def) {
    std::string text = "scenefile v5_00\n\nscene: " + def.scene + "\n\nartbase: \"" + def.artbase + "\"\n\n";
    text += "frontscale: " + std::to_string(def.frontscale) + "  backscale: " + std::to_string(def.backscale) + "\n";
    text += "fronty: " + std::to_string(def.fronty) + "  backy: " + std::to_string(def.backy) + "\n\n";
    if (!def.rails.empty()) AppendRails(text, def.rails);
    text += "depths (";
    for (std::size_t i = 0; i < def.depths.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(def.depths[i]);
    text += ")\n\n";
    if (!def.hotspots.empty()) {
        text += "hotspots {\n";
        for (const THotspot& hotspot : def.hotspots) AppendHotspot(text, hotspot);
        text += "}\n";
    }
    return text;
}

}  // namespace tharn::samples
