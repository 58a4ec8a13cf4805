// SPDX-License-Identifier: MIT
#include "atlas/SceneStatus.h"

#include <gtest/gtest.h>

#include "common/Windows1252.h"
#include "render/ScenePicture.h"
#include "scene/DEFParser.h"

namespace tharn {
namespace {

// Compares the atlas's status texts with fixed strings and with what the viewer's pointer pass
// gives for the same points. Spot builds a hotspot from its corners and texts; HotspotStatusPart
// is checked on single hotspots, and StatusTextAt on a whole scene, where the Windows-1252 text
// from PointerPass is converted to UTF-8 before the two are compared.
THotspot Spot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::string name, std::string verb,
              std::string prep) {
    THotspot hotspot;
    hotspot.x1 = x1;
    hotspot.y1 = y1;
    hotspot.x2 = x2;
    hotspot.y2 = y2;
    hotspot.name = std::move(name);
    hotspot.verb = std::move(verb);
    hotspot.prep = std::move(prep);
    return hotspot;
}

TEST(HotspotStatusPartTest, FollowsThePointerPassWordForWord) {
    EXPECT_EQ(HotspotStatusPart(Spot(0, 0, 1, 1, "door", "open", "with")), " door (with) [open]");
    // An empty prep or verb loses its brackets as well, but the leading space stays even when
    // there is no name.
    EXPECT_EQ(HotspotStatusPart(Spot(0, 0, 1, 1, "", "", "")), " ");
    EXPECT_EQ(HotspotStatusPart(Spot(0, 0, 1, 1, "lamp", "switch on", "")), " lamp [switch on]");
    // The stand-ins are letters in prep only; every text comes out as UTF-8.
    EXPECT_EQ(HotspotStatusPart(Spot(0, 0, 1, 1, "\x01", "\x05", "\x01\x03\x04\x05\x02")),
              " \x01 (\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\x02) [\x05]");
}

// Points on, just inside and just outside every edge of two overlapping
// hotspots, a reversed one, and far outside.
struct Point {
    std::int32_t x, y;
};

TEST(StatusTextAtTest, AgreesWithTheViewersPointerPassEverywhere) {
    TDEF scene;
    // The first two hotspots share the square from 15,15 to 20,20. The third has x1 greater than
    // x2, and the point 37,42 lies between its edges. The fourth lies outside the raster, at
    // negative coordinates.
    scene.hotspots = {Spot(10, 10, 20, 20, "box", "open", "with \x01"), Spot(15, 15, 30, 25, "", "", ""),
                      Spot(40, 40, 35, 45, "reversed", "take", ""), Spot(-5, -5, -1, -1, "\xe9t\xe9", "\x80", "\xfc")};
    Raster background(64, 48);
    ScenePicture picture(scene, background);
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    const std::vector<Point> points = {{10, 10}, {20, 20}, {21, 20}, {9, 15},  {15, 15}, {30, 25}, {31, 25},
                                       {37, 42}, {-3, -2}, {0, 0},   {-1, -1}, {-2147483647 - 1, 5}, {63, 47}};
    for (const Point& point : points)
        EXPECT_EQ(StatusTextAt(scene, point.x, point.y), Windows1252ToUtf8(picture.PointerPass(point.x, point.y)))
            << point.x << "," << point.y;
}

TEST(StatusTextAtTest, GivesTheSampleHallsDoorText) {
    TDEF hall;
    ASSERT_EQ(ParseDEF(THARN_SOURCE_DIR "/samples/hall.def", hall), 0);
    // StatusTextAt puts the coordinates in front, and the rest has the form HotspotStatusPart
    // gives for one hotspot.
    EXPECT_EQ(StatusTextAt(hall, 250, 80), "X: 250, Y: 80 door (with) [open]");
}

}  // namespace
}  // namespace tharn
