// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "render/RasterPoints.h"
#include "render/SceneHitTest.h"
#include "render/SelectionOverlay.h"
#include "support/SceneFixtures.h"

namespace tharn {
namespace {

using test::PixelsOf;
using test::Points;

// Checks what a pointer position picks in a scene (a hotspot's handle or body, a hotspot, a feet
// marker or a rail point) and what is painted for the selected item. The picking tests probe
// positions just inside and just outside each reach. The drawing tests count or compare pixels of
// one colour on a grey picture.
struct HandleCase {
    std::int32_t x, y;
    std::optional<HotspotHandle> expected;
};

TEST(HandleAtTest, CornersEdgesBodyAndOutside) {
    // A handle reaches 2 pixels each way from its centre, even outside the rectangle: (8, 18) hits
    // and (7, 20) misses. (20, 20) lies on the top edge between two handles and so counts as body,
    // while (51, 30) is past the right edge and above the right handle.
    const THotspot hotspot = test::HotspotRectangle(10, 20, 50, 60);  // edge middles at x 30, y 40
    const HandleCase cases[] = {
        {10, 20, HotspotHandle::kTopLeft},     {8, 18, HotspotHandle::kTopLeft},   {12, 22, HotspotHandle::kTopLeft},
        {7, 20, std::nullopt},                 {13, 23, HotspotHandle::kBody},     {30, 20, HotspotHandle::kTop},
        {32, 18, HotspotHandle::kTop},         {50, 20, HotspotHandle::kTopRight}, {52, 40, HotspotHandle::kRight},
        {50, 60, HotspotHandle::kBottomRight}, {28, 62, HotspotHandle::kBottom},   {10, 60, HotspotHandle::kBottomLeft},
        {9, 41, HotspotHandle::kLeft},         {30, 40, HotspotHandle::kBody},     {20, 20, HotspotHandle::kBody},
        {51, 30, std::nullopt},                {100, 100, std::nullopt},
    };
    for (const HandleCase& row : cases)
        EXPECT_EQ(HandleAt(hotspot, row.x, row.y), row.expected) << row.x << "," << row.y;
}

TEST(HandleAtTest, ACornerWinsOverAnEdgeOnATinyHotspot) {
    EXPECT_EQ(HandleAt(test::HotspotRectangle(10, 10, 11, 11), 10, 10), HotspotHandle::kTopLeft);
    // On so small a hotspot the squares of all the corners cover this point, and the top left one
    // takes precedence even over the corner it lies on.
    EXPECT_EQ(HandleAt(test::HotspotRectangle(10, 10, 11, 11), 11, 11), HotspotHandle::kTopLeft);  // within its square too
    EXPECT_EQ(HandleAt(test::HotspotRectangle(10, 10, 40, 40), 40, 40), HotspotHandle::kBottomRight);
}

TEST(HandleAtTest, HandlesAtTheEdgesOfTheRangeDoNotOverflow) {
    const THotspot hotspot = test::HotspotRectangle(INT32_MAX - 4, INT32_MIN, INT32_MAX, INT32_MIN + 4);
    EXPECT_EQ(HandleAt(hotspot, INT32_MAX, INT32_MIN), HotspotHandle::kTopRight);
    // The square's edge is two past the largest 32-bit value, so it has to be worked out and held
    // in 64 bits.
    const PixelSquare square = HandleSquare(hotspot, HotspotHandle::kTopRight);
    EXPECT_EQ(square.right, std::int64_t{INT32_MAX} + kHandleRadius);
}

TEST(HotspotToSelectTest, TopFirstThenCyclesDownAndWraps) {
    TDEF def;
    // (25, 25) lies in hotspots 0, 2 and 3 but not in 1; a higher index lies further up, so the
    // cycle runs 3, 2, 0 and back to 3.
    def.hotspots = {test::HotspotRectangle(0, 0, 100, 100), test::HotspotRectangle(200, 200, 300, 300), test::HotspotRectangle(10, 10, 50, 50), test::HotspotRectangle(20, 20, 30, 30)};
    EXPECT_EQ(HotspotToSelect(def, 25, 25, std::nullopt), 3u);
    EXPECT_EQ(HotspotToSelect(def, 25, 25, 3u), 2u);
    EXPECT_EQ(HotspotToSelect(def, 25, 25, 2u), 0u);
    EXPECT_EQ(HotspotToSelect(def, 25, 25, 0u), 3u);
    // A selection elsewhere starts again at the top.
    EXPECT_EQ(HotspotToSelect(def, 25, 25, 1u), 3u);
    // Hotspot 3 does not hold (60, 60), so the current selection has no place in the cycle.
    EXPECT_EQ(HotspotToSelect(def, 60, 60, 3u), 0u);
    EXPECT_EQ(HotspotToSelect(def, 60, 60, 0u), 0u);  // the only one cycles to itself
    EXPECT_EQ(HotspotToSelect(def, 150, 150, std::nullopt), std::nullopt);
    EXPECT_EQ(HotspotToSelect(def, 150, 150, 9u), std::nullopt);
    EXPECT_EQ(HotspotToSelect(TDEF{}, 0, 0, std::nullopt), std::nullopt);
}

TEST(FeetAtTest, GrabsNearTheFeetAndSkipsAbsentOnes) {
    TDEF def;
    def.hotspots = {test::HotspotRectangle(0, 0, 1, 1), test::HotspotRectangle(0, 0, 1, 1), test::HotspotRectangle(0, 0, 1, 1)};
    def.hotspots[0].feet_x = 50;
    def.hotspots[0].feet_y = 60;
    def.hotspots[1].feet_x = 52;
    def.hotspots[1].feet_y = 60;
    def.hotspots[2].feet_y = 60;  // feet_x absent: no marker
    // Within 3 pixels of both markers, and the later hotspot wins. In the next probe x = 47 is 3
    // from the first marker but 5 from the second.
    EXPECT_EQ(FeetAt(def, 51, 60), 1u);
    EXPECT_EQ(FeetAt(def, 47, 57), 0u);
    EXPECT_EQ(FeetAt(def, 46, 60), std::nullopt);
    // An absent coordinate is stored as -1, so a test of distance alone would find the third
    // hotspot's feet here.
    EXPECT_EQ(FeetAt(def, -1, 60), std::nullopt);
}

TEST(RailPointAtTest, LastPointFirst) {
    TDEF def;
    def.rails = {{10, 10}, {12, 10}, {100, 100}};
    EXPECT_EQ(RailPointAt(def, 11, 10), 1u);
    // Exactly 3 away from the first point both ways, but 5 from the second in x.
    EXPECT_EQ(RailPointAt(def, 7, 13), 0u);
    EXPECT_EQ(RailPointAt(def, 103, 97), 2u);
    EXPECT_EQ(RailPointAt(def, 104, 100), std::nullopt);
}

TEST(DrawSelectionTest, RectangleAndEightHandles) {
    TDEF def;
    def.hotspots = {test::HotspotRectangle(10, 10, 30, 20)};
    Raster picture(60, 40, 0x808080);
    DrawSelection(picture, def, {SceneSelection::Kind::kHotspot, 0});
    // The handles' fills: the 3 x 3 inside of each 5 x 5 square.
    Points fills;
    // The edge middles of this rectangle are x = 20 and y = 15, which puts the closest centres 5
    // apart, so the 5 x 5 squares touch without overlapping.
    for (auto [cx, cy] : {std::pair{10, 10}, {20, 10}, {30, 10}, {30, 15}, {30, 20}, {20, 20}, {10, 20}, {10, 15}})
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) fills.insert({cx + dx, cy + dy});
    EXPECT_EQ(PixelsOf(picture, 0xFFFFFF), fills);
    // The outline shows between the handles, in the selection colour.
    EXPECT_EQ(picture.Pixel(15, 10), 0xFF8000u);
    EXPECT_EQ(picture.Pixel(25, 20), 0xFF8000u);
    EXPECT_EQ(picture.Pixel(12, 10), 0x000000u);  // a handle's black outline
    EXPECT_EQ(picture.Pixel(15, 15), 0x808080u);  // inside stays
}

TEST(DrawSelectionTest, RailPointAndNothingForStaleIndexes) {
    TDEF def;
    def.rails = {{10, 10}};
    Raster picture(30, 30, 0x808080);
    DrawSelection(picture, def, {SceneSelection::Kind::kRailPoint, 0});
    // 49 pixels less the 5 x 5 inside.
    EXPECT_EQ(PixelsOf(picture, 0xFF8000).size(), 24u);  // a 7 x 7 outline
    EXPECT_EQ(picture.Pixel(7, 7), 0xFF8000u);

    Raster untouched(30, 30, 0x808080);
    // An index one past the last rail point, a hotspot index with no hotspots, and a default
    // selection must each leave all 30 x 30 pixels alone.
    DrawSelection(untouched, def, {SceneSelection::Kind::kRailPoint, 1});
    DrawSelection(untouched, def, {SceneSelection::Kind::kHotspot, 0});
    DrawSelection(untouched, def, {});
    EXPECT_EQ(PixelsOf(untouched, 0x808080).size(), 900u);
}

TEST(DrawRailPointsTest, ASmallSquareAtEachPoint) {
    TDEF def;
    def.rails = {{5, 5}, {0, 0}};
    Raster picture(10, 10, 0x808080);
    DrawRailPoints(picture, def);
    const Points white = PixelsOf(picture, 0xFFFFFF);
    // The outline around (0, 0) spans -1 to 1, of which only (1, 0), (0, 1) and (1, 1) are on the
    // picture.
    EXPECT_EQ(white.size(), 8u + 3u);  // one whole, one clipped at the corner
    EXPECT_FALSE(white.contains({5, 5}));
    EXPECT_TRUE(white.contains({4, 4}));
}

}  // namespace
}  // namespace tharn
