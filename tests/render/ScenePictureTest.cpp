// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "render/RasterPoints.h"
#include "render/ScenePicture.h"
#include "support/SceneFixtures.h"

namespace tharn {
namespace {

using test::PaintedPixels;
using test::PixelsOf;
using test::Points;

// Checks the overlays a scene picture draws over its background and the status text it returns for
// a pointer position. RedrawImage restores the background and then draws the layers that are
// switched on; PointerPass reports the hotspots under the pointer and highlights them if the
// active switches ask for it. The picture refers to the scene and background it was built with, so
// tests change those and draw again. Each overlay has a colour of its own, which lets a test pick
// out one layer's pixels, while comparing with grey finds whatever was painted at all.
constexpr TColorRGB kGrey = 0x808080;

// The overlay colours as 0xRRGGBB, written out here rather than taken from
// the drawing code, so that a wrong colour there shows as a failure.
constexpr TColorRGB kRailWhite = 0xFFFFFF;
constexpr TColorRGB kHotspotRed = 0xFF0000;
constexpr TColorRGB kActiveHotspotYellow = 0xFFFF00;
constexpr TColorRGB kFacingBlue = 0x0000FF;
constexpr TColorRGB kActiveFacingGreen = 0x00FF00;
constexpr TColorRGB kFeetMagenta = 0xFF00FF;
constexpr TColorRGB kActiveFeetCyan = 0x00FFFF;

// A scene over a grey background of 64 x 48 pixels, the picture sized to it.
struct Scene {
    // The scene and the background must be declared before the picture, because members are
    // initialised in this order and the picture is built from both.
    TDEF def;
    Raster background{64, 48, kGrey};
    ScenePicture picture{def, background};
    Scene() {
        // The picture starts at 640 x 480 in white. Without this step before the redraw, the area
        // beyond the 64 x 48 background would stay white and count as painted against grey.
        picture.MatchBackgroundSize();
        picture.RedrawImage();
    }
    const Raster& Shown() const { return picture.Picture(); }
};

// Both corners are included, unlike Raster's Rectangle, which stops one short at the right and
// bottom. Corners inserted twice collapse in the set.
Points Outline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Points points;
    for (std::int32_t x = x1; x <= x2; ++x) points.insert({x, y1}), points.insert({x, y2});
    for (std::int32_t y = y1; y <= y2; ++y) points.insert({x1, y}), points.insert({x2, y});
    return points;
}

TEST(OverlayTest, PictureStartsBlank640By480AndTakesTheBackgroundSize) {
    TDEF def;
    Raster background;
    ScenePicture picture(def, background);
    EXPECT_EQ(picture.Picture().Width(), 640);
    EXPECT_EQ(picture.Picture().Height(), 480);
    EXPECT_EQ(PaintedPixels(picture.Picture()), Points{});
    // Assigned after the picture was built: the new size is seen only because the picture refers
    // to this raster.
    background = Raster(32, 20, kGrey);
    picture.MatchBackgroundSize();
    picture.RedrawImage();
    EXPECT_EQ(picture.Picture().Width(), 32);
    EXPECT_EQ(PixelsOf(picture.Picture(), kGrey).size(), 32u * 20u);
}

TEST(OverlayTest, HotspotRectangleOutlinesExactlyItsHitArea) {
    Scene scene;
    // Columns 10 to 14 and rows 5 to 9, both ends included, so the outline is 5 x 5 pixels.
    scene.def.hotspots = {test::HotspotRectangle(10, 5, 14, 9)};
    scene.picture.DrawHotspot(0, Highlight::Normal);
    EXPECT_EQ(PixelsOf(scene.Shown(), kHotspotRed), Outline(10, 5, 14, 9));
    // Drawn straight over the red outline without a redraw, so the yellow must replace it pixel
    // for pixel.
    scene.picture.DrawHotspot(0, Highlight::Active);
    EXPECT_EQ(PixelsOf(scene.Shown(), kActiveHotspotYellow), Outline(10, 5, 14, 9));
    scene.picture.RedrawImage();
    // One past the only hotspot, a negative index and the largest one: each draw call must ignore
    // them. The redraw before the loop has wiped the yellow outline.
    for (std::int32_t index : {1, -1, INT32_MAX}) {
        scene.picture.DrawHotspot(index, Highlight::Normal);
        scene.picture.DrawFacing(index, Highlight::Normal);
        scene.picture.DrawFeetPosition(index, Highlight::Normal);
    }
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Points{});
}

struct FacingCase {
    std::int32_t facing;
    int end_dx, end_dy;  // the end of the line, not drawn
};

void PrintTo(const FacingCase& facing, std::ostream* out) { *out << "facing " << facing.facing; }

class FacingTest : public testing::TestWithParam<FacingCase> {};

TEST_P(FacingTest, SquareAroundTheCentreAndALineTowardsTheFacing) {
    const FacingCase& facing = GetParam();
    Scene scene;
    // 20 + 41 = 61 halves to 30.5 and 10 + 31 = 41 to 20.5, both taken down.
    THotspot hotspot = test::HotspotRectangle(20, 10, 41, 31);  // centre (30, 20): halves round down
    hotspot.facing = facing.facing;
    scene.def.hotspots = {hotspot};
    scene.picture.DrawFacing(0, Highlight::Normal);
    const Points blue = PixelsOf(scene.Shown(), kFacingBlue);
    for (const auto& corner : Outline(29, 19, 31, 21)) EXPECT_TRUE(blue.count(corner)) << facing.facing;
    EXPECT_TRUE(blue.count({30, 20})) << "the line starts at the centre";
    EXPECT_FALSE(blue.count({30 + facing.end_dx, 20 + facing.end_dy})) << facing.facing;
    // The line advances one pixel a step along its longer axis, so this is its number of steps.
    const int length = std::max(std::abs(facing.end_dx), std::abs(facing.end_dy));
    // For facing 1 the end is (4, -7) and the length 7: 4 * 6 / 7 gives 3 and -7 * 6 / 7 gives -6,
    // so pixel (33, 14) must be blue.
    EXPECT_TRUE(blue.count({30 + facing.end_dx * (length - 1) / length, 20 + facing.end_dy * (length - 1) / length}))
        << "the pixel before the end, facing " << facing.facing;
    Points line = blue;
    for (const auto& square : Outline(29, 19, 31, 21)) line.erase(square);
    // The centre and every step but the first, which lies on the square.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(length - 1)) << facing.facing;
}

// The values run clockwise from 0, straight up, with y growing downwards: 3 is right, 6 down and 9
// left. Those four lines are 10 steps long, the slanted ones 7.
INSTANTIATE_TEST_SUITE_P(TwelveDirections, FacingTest,
                         testing::Values(FacingCase{0, 0, -10}, FacingCase{1, 4, -7}, FacingCase{2, 7, -4},
                                         FacingCase{3, 10, 0}, FacingCase{4, 7, 4}, FacingCase{5, 4, 7},
                                         FacingCase{6, 0, 10}, FacingCase{7, -4, 7}, FacingCase{8, -7, 4},
                                         FacingCase{9, -10, 0}, FacingCase{10, -7, -4}, FacingCase{11, -4, -7}));

TEST(OverlayTest, FacingsOutsideTheTwelveDrawTheSquareAlone) {
    for (std::int32_t facing : {-1, 12, INT32_MIN, INT32_MAX}) {
        Scene scene;
        THotspot hotspot = test::HotspotRectangle(20, 10, 40, 30);
        hotspot.facing = facing;
        scene.def.hotspots = {hotspot};
        scene.picture.DrawFacing(0, Highlight::Active);
        // The centre (30, 20) stays grey, since it is painted only as the start of a facing line;
        // the 3 x 3 outline alone has eight pixels.
        EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Outline(29, 19, 31, 21)) << facing;
        EXPECT_EQ(PixelsOf(scene.Shown(), kActiveFacingGreen).size(), 8u) << facing;
    }
}

TEST(OverlayTest, ReversedHotspotShowsNoFacingMarker) {
    Scene scene;
    // Left lies beyond right and top beyond bottom. The facing is valid, so it is the reversed
    // rectangle that suppresses the marker.
    THotspot hotspot = test::HotspotRectangle(40, 30, 20, 10);
    hotspot.facing = 3;
    scene.def.hotspots = {hotspot};
    scene.picture.DrawFacing(0, Highlight::Normal);
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Points{});
    // The bounds add up to -1, and half of that rounds down to -1 where a truncating division
    // would give 0. Likewise -5 and 0 give -2.5 and so -3, not -2.
    EXPECT_EQ(HotspotCentre(INT32_MIN, INT32_MAX), -1);
    EXPECT_EQ(HotspotCentre(-5, 0), -3);
}

TEST(OverlayTest, FeetCrossHasTwoArmsOf21PixelsCrossingAtTheFeet) {
    Scene scene;
    THotspot hotspot = test::HotspotRectangle(0, 0, 1, 1);
    hotspot.feet_x = 30;
    hotspot.feet_y = 20;
    scene.def.hotspots = {hotspot};
    scene.picture.DrawFeetPosition(0, Highlight::Normal);
    Points cross;
    // Both arms run from -10 to 10 with their ends included and share only the centre, which makes
    // 41 pixels in all.
    for (int i = -10; i <= 10; ++i) cross.insert({30 + i, 20 + i}), cross.insert({30 + i, 20 - i});
    EXPECT_EQ(PixelsOf(scene.Shown(), kFeetMagenta), cross);
}

TEST(OverlayTest, FeetCrossWithoutFeetShowsOneShortArmAtTheCorner) {
    Scene scene;
    scene.def.hotspots = {test::HotspotRectangle(10, 10, 20, 20)};  // feet_x and feet_y are -1
    scene.picture.Switches().draw_feet = true;
    scene.picture.RedrawImage();
    Points arm;
    // Around (-1, -1) the falling arm runs from (-11, -11) to (9, 9), so ten of its pixels show.
    // The rising arm has a negative x or y at every step and is lost entirely.
    for (int i = 0; i <= 9; ++i) arm.insert({i, i});
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), arm);
    EXPECT_EQ(PixelsOf(scene.Shown(), kFeetMagenta), arm);
}

TEST(OverlayTest, RailsAreOneOpenWhiteLine) {
    Scene scene;
    scene.def.rails = {{5, 5}};
    scene.picture.Switches().draw_rails = true;
    scene.picture.RedrawImage();
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Points{}) << "one point draws nothing";

    scene.def.rails = {{5, 5}, {9, 5}, {9, 8}};
    scene.picture.RedrawImage();
    // The corner (9, 5) is painted by the second segment. The last point (9, 8) is left out as a
    // line's end, and nothing leads back to the first point.
    EXPECT_EQ(PixelsOf(scene.Shown(), kRailWhite), (Points{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {9, 6}, {9, 7}}));
}

TEST(OverlayTest, LayersFromTheBottomAreRailsRectanglesFacingsFeet) {
    Scene scene;
    // Everything meets at (30, 20): rail, the rectangle's top-left corner...
    scene.def.rails = {{25, 20}, {35, 20}};
    THotspot hotspot = test::HotspotRectangle(30, 20, 40, 30);  // ...the facing square (centre 35, 25) does not...
    hotspot.feet_x = 30;                      // ...and the feet cross's centre.
    hotspot.feet_y = 20;
    hotspot.facing = 9;                       // ...the facing line runs left along y = 25 to x = 26.
    scene.def.hotspots = {hotspot};
    // A reference to the picture's own switches: changes made through it take effect at the next
    // redraw.
    OverlaySwitches& on = scene.picture.Switches();
    // The active switches are on as well, so the check for yellow shows that a redraw alone draws
    // no highlights.
    on = {true, true, true, true, true, true, true};
    scene.picture.RedrawImage();
    EXPECT_EQ(scene.Shown().Pixel(30, 20), kFeetMagenta);
    EXPECT_EQ(scene.Shown().Pixel(31, 20), kHotspotRed);  // rectangle over rail
    EXPECT_EQ(scene.Shown().Pixel(28, 20), kRailWhite);
    EXPECT_EQ(scene.Shown().Pixel(30, 25), kFacingBlue);   // facing line over the rectangle's left edge
    EXPECT_EQ(scene.Shown().Pixel(35, 30), kHotspotRed);
    EXPECT_EQ(PixelsOf(scene.Shown(), kActiveHotspotYellow), Points{}) << "no highlights without a pointer pass";

    // The layers are peeled off from the top, and the pixel at (30, 20) reveals the next one each
    // time: magenta, red, then white.
    on.draw_feet = false;
    scene.picture.RedrawImage();
    EXPECT_EQ(scene.Shown().Pixel(30, 20), kHotspotRed);
    on.draw_hotspots = false;
    scene.picture.RedrawImage();
    EXPECT_EQ(scene.Shown().Pixel(30, 20), kRailWhite);
    // The facing line stays when the rectangles are switched off, as each layer has a switch of
    // its own.
    EXPECT_EQ(scene.Shown().Pixel(30, 25), kFacingBlue);
    on.draw_rails = on.draw_facings = false;
    scene.picture.RedrawImage();
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Points{});
}

TEST(OverlayTest, RedrawWithoutBackgroundKeepsWhatWasDrawn) {
    TDEF def;
    def.hotspots = {test::HotspotRectangle(1, 1, 3, 3)};
    Raster empty;
    ScenePicture picture(def, empty);
    picture.Switches().draw_hotspots = true;
    picture.RedrawImage();
    picture.Switches().draw_hotspots = false;
    // With an empty background there is nothing to copy over the picture, so the outline from the
    // first redraw survives even though its switch is now off.
    picture.RedrawImage();
    EXPECT_EQ(PixelsOf(picture.Picture(), kHotspotRed), Outline(1, 1, 3, 3));
}

struct StatusCase {
    const char* what;
    std::int32_t x, y;
    const char* status;
};

void PrintTo(const StatusCase& pass, std::ostream* out) { *out << pass.what; }

class PointerStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PointerStatusTest, ListsEveryHotspotUnderThePointerInIndexOrder) {
    Scene scene;
    // The door lies outside the 64 x 48 picture and the sign at negative coordinates: the status
    // depends on the scene's coordinates, not on what is visible.
    THotspot door = test::HotspotRectangle(100, 40, 130, 50);
    door.name = "door";
    door.prep = "with";
    door.verb = "use";
    THotspot bare = test::HotspotRectangle(125, 45, 140, 60);  // overlaps the door; no texts
    THotspot sign = test::HotspotRectangle(-20, -20, -5, -5);
    sign.name = "sign\x01";
    // Only the prep has its special bytes replaced; the name and the verb keep their control bytes
    // in the expected text.
    sign.prep = "\x01\x02\x03\x04\x05";
    sign.verb = "r\x03";
    scene.def.hotspots = {door, bare, sign, test::HotspotRectangle(10, 10, 5, 5)};
    const StatusCase& pass = GetParam();
    EXPECT_EQ(scene.picture.PointerPass(pass.x, pass.y), pass.status) << pass.what;
}

// Each hotspot hit adds a blank and then its texts, the prep in round and the verb in square
// brackets, with brackets left out around empty texts. At (127, 47) the door's texts are therefore
// followed by the lone blank of the hotspot without texts. Right and bottom edges belong to a
// hotspot: x = 130 hits and 131 misses.
INSTANTIATE_TEST_SUITE_P(
    Passes, PointerStatusTest,
    testing::Values(StatusCase{"nothing", 0, 0, "X: 0, Y: 0"},
                    StatusCase{"one hotspot", 120, 45, "X: 120, Y: 45 door (with) [use]"},
                    StatusCase{"right edge", 130, 44, "X: 130, Y: 44 door (with) [use]"},
                    StatusCase{"past the right edge", 131, 44, "X: 131, Y: 44"},
                    StatusCase{"bottom edge", 101, 50, "X: 101, Y: 50 door (with) [use]"},
                    StatusCase{"past the bottom edge", 101, 51, "X: 101, Y: 51"},
                    StatusCase{"overlap, index order", 127, 47, "X: 127, Y: 47 door (with) [use] "},
                    StatusCase{"empty texts add one blank", 135, 55, "X: 135, Y: 55 "},
                    StatusCase{"negative, prep converted", -7, -20,
                               "X: -7, Y: -20 sign\x01 (\xC4\x02\xD6\xDC\xDF) [r\x03]"},
                    StatusCase{"reversed hotspot never active", 7, 7, "X: 7, Y: 7"},
                    StatusCase{"extremes", INT32_MIN, INT32_MAX, "X: -2147483648, Y: 2147483647"}));

TEST(OverlayTest, PointerPassHighlightsEveryActiveHotspotAsSwitched) {
    Scene scene;
    THotspot first = test::HotspotRectangle(10, 10, 30, 30);
    first.feet_x = 20;
    first.feet_y = 40;
    first.facing = 0;
    THotspot second = test::HotspotRectangle(20, 20, 40, 40);
    // The third hotspot holds neither of the pointer positions used here and must stay without a
    // highlight.
    scene.def.hotspots = {first, second, test::HotspotRectangle(50, 5, 60, 15)};
    OverlaySwitches& on = scene.picture.Switches();

    scene.picture.PointerPass(25, 25);
    EXPECT_EQ(PaintedPixels(scene.Shown(), kGrey), Points{}) << "texts only while no highlight is switched on";

    on.active_hotspots = true;
    // The pointer has not moved since the last pass, yet the changed switch must take effect.
    scene.picture.PointerPass(25, 25);
    Points both = Outline(10, 10, 30, 30);
    for (const auto& point : Outline(20, 20, 40, 40)) both.insert(point);
    EXPECT_EQ(PixelsOf(scene.Shown(), kActiveHotspotYellow), both);

    on.active_feet = true;
    on.active_facings = true;
    scene.picture.PointerPass(15, 15);  // the first alone; the second's highlight is wiped
    EXPECT_EQ(scene.Shown().Pixel(40, 40), kGrey);
    EXPECT_EQ(scene.Shown().Pixel(20, 40), kActiveFeetCyan);
    EXPECT_EQ(scene.Shown().Pixel(20, 11), kActiveFacingGreen);  // the line up from (20, 20) crosses the top
    EXPECT_EQ(scene.Shown().Pixel(20, 10), kActiveHotspotYellow) << "the facing line's end is not drawn";
    EXPECT_EQ(scene.Shown().Pixel(10, 30), kActiveHotspotYellow) << "the rectangle is drawn over the feet cross";
    EXPECT_EQ(scene.Shown().Pixel(20, 21), kActiveFacingGreen) << "the facing square";
}

TEST(OverlayTest, LaterActiveHotspotsAreDrawnOverEarlierOnes) {
    Scene scene;
    THotspot first = test::HotspotRectangle(10, 10, 30, 30);
    first.facing = 3;  // centre (20, 20), line right to x = 29
    // Its centre is (25, 20), on the first hotspot's facing line.
    THotspot second = test::HotspotRectangle(20, 15, 30, 25);  // left edge x = 20 crosses the first's facing square
    scene.def.hotspots = {first, second};
    scene.picture.Switches().active_facings = true;
    scene.picture.Switches().active_hotspots = true;
    // Both hotspots hold this point. Each is drawn whole before the next, so a later rectangle
    // covers an earlier facing marker; in RedrawImage the facings of all hotspots lie above the
    // rectangles.
    scene.picture.PointerPass(25, 20);
    EXPECT_EQ(scene.Shown().Pixel(20, 19), kActiveHotspotYellow);  // the second rectangle over the first square
    EXPECT_EQ(scene.Shown().Pixel(20, 20), kActiveHotspotYellow);  // ... and over the start of the first line
    EXPECT_EQ(scene.Shown().Pixel(25, 20), kActiveFacingGreen);   // the first line inside the second square
}

TEST(OverlayTest, ConvertSpecialCharsReplacesFourBytes) {
    // Bytes 1, 3, 4 and 5 are replaced, while 2 and 6 pass through.
    EXPECT_EQ(ConvertSpecialChars("\x01\x02\x03\x04\x05\x06"), "\xC4\x02\xD6\xDC\xDF\x06");
    // The length is given because a plain literal would end at the zero byte; the conversion must
    // carry that byte and what follows it.
    EXPECT_EQ(ConvertSpecialChars(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(ConvertSpecialChars(""), "");
}

TEST(OverlayTest, HotspotsAtExtremeCoordinatesDrawWithoutFault) {
    Scene scene;
    THotspot huge = test::HotspotRectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // The arms of the cross reach 10 pixels past these feet, beyond the 32-bit range on both axes.
    huge.feet_x = INT32_MAX;
    huge.feet_y = INT32_MIN;
    huge.facing = 4;
    scene.def.hotspots = {huge, test::HotspotRectangle(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN)};
    scene.def.rails = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}};
    scene.picture.Switches() = {true, true, true, true, true, true, true};
    // The first hotspot covers everything and has no texts, so it adds just the blank; the
    // reversed one adds nothing. Beyond that, the test asks only that drawing with every switch on
    // comes to an end.
    EXPECT_EQ(scene.picture.PointerPass(0, 0), "X: 0, Y: 0 ");
}

}  // namespace
}  // namespace tharn
