// SPDX-License-Identifier: MIT
#include "samples/TowerScene.h"

#include "samples/TowerLayout.h"

namespace tharn::samples {

namespace {

// Describes the courtyard scene: its scales, rails, depths and hotspots. The hotspot boxes come
// from the layout that the picture is drawn from, so the two stay in step, while the rails and the
// feet positions are plain picture coordinates that have to be kept in line by hand.
constexpr int kFacingUp = 0;
constexpr int kFacingLeft = 9;

THotspot Spot(const Box& box, const char* name, const char* verb, int feet_x, int feet_y, int facing) {
    THotspot hotspot = NewHotspot();
    hotspot.x1 = box.x1;
    hotspot.y1 = box.y1;
    hotspot.x2 = box.x2;
    hotspot.y2 = box.y2;
    hotspot.name = name;
    hotspot.verb = verb;
    hotspot.feet_x = feet_x;
    hotspot.feet_y = feet_y;
    hotspot.facing = facing;
    return hotspot;
}

}  // namespace

TDEF TowerScene(const std::string& artbase) {
    TDEF def;
    MakeEmpty(def);
    def.scene = "tower";
    def.artbase = artbase;
    def.frontscale = 100;
    def.backscale = 50;
    def.fronty = kTowerHeight - 1;
    def.backy = kCourtyardTop;
    def.rails = {{20, 460}, {180, 400}, {300, 350}, {440, 336}, {600, 380}};
    def.depths = {kCourtyardTop, 380};
    // The moon has no place to stand in the courtyard, so its feet and facing are all -1.
    THotspot moon = Spot(kMoon, "moon", "look at", -1, -1, -1);
    def.hotspots = {
        Spot(kTowerDoor, "tower door", "open", 440, 340, kFacingUp),
        Spot(kTowerWindow, "window", "look at", 440, 340, kFacingUp),
        Spot(kWell, "well", "look into", 176, 392, kFacingUp),
        Spot(kTree, "tree", "climb", 160, 330, kFacingLeft),
        moon,
        Spot(kCart, "cart", "push", 300, 440, kFacingUp),
    };
    return def;
}

}  // namespace tharn::samples
