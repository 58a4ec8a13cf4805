// SPDX-License-Identifier: MIT
#include "samples/TowerPicture.h"

#include "samples/Canvas.h"
#include "samples/TowerLayout.h"

namespace tharn::samples {

namespace {

// Palette indices of the tower picture; each enumerator is a pixel byte.
enum Colour : std::uint8_t {
    kBlack,
    // DrawSky adds the band number, 0 to 5, to kNight0, so these six must stay together and in
    // order.
    kNight0,  // six sky bands, darkest at the top
    kNight1,
    kNight2,
    kNight3,
    kNight4,
    kNight5,
    kStar,
    kMoonLight,
    kMoonShade,
    kCobble,
    kCobbleDark,
    kStone,
    kStoneDark,
    kStoneLight,
    kWood,
    kWoodDark,
    kLamp,
    kWater,
    kBark,
    kLeafDark,
    kLeafLight,
    // Stays last, as it sizes kColours and is the count handed to SixBitPalette.
    kColourCount
};

constexpr Rgb6 kColours[kColourCount] = {
    {0, 0, 0},    {2, 2, 10},   {3, 4, 14},   {5, 6, 18},   {7, 9, 22},   {10, 12, 26}, {13, 15, 30}, {63, 63, 52},
    {62, 60, 44}, {48, 46, 34}, {22, 20, 18}, {14, 13, 12}, {30, 29, 27}, {20, 19, 18}, {40, 39, 36}, {36, 22, 10},
    {24, 14, 6},  {63, 52, 18}, {8, 16, 30},  {20, 12, 6},  {6, 18, 8},   {12, 30, 12},
};

void DrawSky(Canvas& canvas) {
    // 300 / 6 is exactly 50, so the bands end at row 299, right above the cobbles. A horizon that
    // six does not divide would leave a few black rows between them.
    const int band_height = kCourtyardTop / 6;
    for (int band = 0; band < 6; ++band)
        canvas.FillRect(0, band * band_height, kTowerWidth - 1, (band + 1) * band_height - 1,
                        static_cast<std::uint8_t>(kNight0 + band));
    // Stars on a fixed pseudo-random walk, the same on every machine.
    unsigned state = 12345u;
    for (int star = 0; star < 90; ++star) {
        // Unsigned arithmetic wraps on overflow by definition, which the walk relies on; a signed
        // state would make it undefined.
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so the coordinates are
        // taken from higher ones.
        const int x = static_cast<int>((state >> 8) % kTowerWidth);
        // Rows 0 to 239 only, which keeps the stars at least 60 rows above the horizon.
        const int y = static_cast<int>((state >> 20) % (kCourtyardTop - 60));
        canvas.Set(x, y, kStar);
    }
    // Drawn after the stars, so that none shines through the moon.
    canvas.FillEllipse(kMoon.x1, kMoon.y1, kMoon.x2, kMoon.y2, kMoonLight);
    canvas.FillEllipse(kMoon.x1 + 28, kMoon.y1 + 14, kMoon.x1 + 36, kMoon.y1 + 22, kMoonShade);
}

void DrawCourtyard(Canvas& canvas) {
    canvas.FillRect(0, kCourtyardTop, kTowerWidth - 1, kTowerHeight - 1, kCobble);
    for (int row = 0; kCourtyardTop + row * 12 < kTowerHeight; ++row) {
        const int y = kCourtyardTop + row * 12;
        canvas.FillRect(0, y, kTowerWidth - 1, y, kCobbleDark);
        // Odd rows start 16 pixels in, half a cobble, so the joints are staggered as in brickwork.
        for (int x = (row % 2) * 16; x < kTowerWidth; x += 32) canvas.FillRect(x, y, x, y + 11, kCobbleDark);
    }
}

void DrawTower(Canvas& canvas) {
    canvas.FillRect(kTower.x1, kTower.y1, kTower.x2, kTower.y2, kStone);
    for (int y = kTower.y1; y < kTower.y2; y += 20) canvas.FillRect(kTower.x1, y, kTower.x2, y + 1, kStoneDark);
    // Follows the dark joints and covers their left ends, which leaves an unbroken lit edge.
    canvas.FillRect(kTower.x1, kTower.y1, kTower.x1 + 6, kTower.y2, kStoneLight);
    // Blocks 21 pixels wide with gaps of 11. The limit keeps a block from passing the right wall:
    // the last one runs from 488 to 508.
    for (int x = kTower.x1; x <= kTower.x2 - 20; x += 32)  // battlements
        canvas.FillRect(x, kTower.y1 - 20, x + 20, kTower.y1, kStone);
    canvas.FillRect(kTowerDoor.x1, kTowerDoor.y1, kTowerDoor.x2, kTowerDoor.y2, kWoodDark);
    // The ellipse is centred on the door's top row, so its upper half forms the arch, while the
    // lower half falls within the dark door.
    canvas.FillEllipse(kTowerDoor.x1, kTowerDoor.y1 - 28, kTowerDoor.x2, kTowerDoor.y1 + 28, kWoodDark);
    canvas.FillRect(kTowerDoor.x1 + 4, kTowerDoor.y1, kTowerDoor.x2 - 4, kTowerDoor.y2, kWood);
    canvas.FillRect(kTowerWindow.x1, kTowerWindow.y1, kTowerWindow.x2, kTowerWindow.y2, kLamp);
    canvas.FillRect((kTowerWindow.x1 + kTowerWindow.x2) / 2, kTowerWindow.y1, (kTowerWindow.x1 + kTowerWindow.x2) / 2 + 1,
                    kTowerWindow.y2, kStoneDark);
}

void DrawWell(Canvas& canvas) {
    // Only the lower part stays visible, as the rounded foot of the well; the stone wall covers
    // the rest.
    canvas.FillEllipse(kWell.x1, kWell.y1 + 40, kWell.x2, kWell.y2, kStoneDark);
    canvas.FillRect(kWell.x1, kWell.y1 + 20, kWell.x2, kWell.y1 + 60, kStone);
    // Drawn over the top of the wall, so that the water shows as an oval opening.
    canvas.FillEllipse(kWell.x1 + 6, kWell.y1 + 12, kWell.x2 - 6, kWell.y1 + 30, kWater);
    canvas.FillRect(kWell.x1 + 6, kWell.y1 - 40, kWell.x1 + 10, kWell.y1 + 20, kWood);
    canvas.FillRect(kWell.x2 - 10, kWell.y1 - 40, kWell.x2 - 6, kWell.y1 + 20, kWood);
    canvas.Line(kWell.x1, kWell.y1 - 40, kWell.x2, kWell.y1 - 40, 3, kWoodDark);
}

void DrawTree(Canvas& canvas) {
    const int middle = (kTree.x1 + kTree.x2) / 2;
    // The trunk starts at row 210, inside the crown that reaches down to 240, so the leaves drawn
    // next hide its upper end.
    canvas.FillRect(middle - 8, kTree.y1 + 90, middle + 8, kTree.y2, kBark);
    canvas.FillCircle(middle, kTree.y1 + 60, 60, kLeafDark);
    canvas.FillCircle(middle - 22, kTree.y1 + 44, 26, kLeafLight);
    canvas.FillCircle(middle + 24, kTree.y1 + 70, 20, kLeafLight);
}

void DrawCart(Canvas& canvas) {
    canvas.FillRect(kCart.x1, kCart.y1, kCart.x2, kCart.y1 + 30, kWood);
    // The handle reaches 40 pixels past kCart, so a hotspot made from that box does not include
    // it.
    canvas.Line(kCart.x2, kCart.y1 + 10, kCart.x2 + 40, kCart.y1 - 10, 3, kWoodDark);
    // The centre lies one radius above the box's bottom, so the wheel just touches the last row of
    // kCart.
    canvas.FillCircle(kCart.x1 + 22, kCart.y2 - 20, 20, kWoodDark);
    canvas.FillCircle(kCart.x1 + 22, kCart.y2 - 20, 6, kWood);
}

}  // namespace

TTPicture DrawTowerPicture() {
    Canvas canvas(kTowerWidth, kTowerHeight, kBlack);
    // Sky and courtyard share the horizon as their border and come first, since the tower, the
    // well and the tree cross it.
    DrawSky(canvas);
    DrawCourtyard(canvas);
    DrawTower(canvas);
    DrawWell(canvas);
    DrawTree(canvas);
    DrawCart(canvas);
    TTPicture picture;
    picture.Width = kTowerWidth;
    picture.Height = kTowerHeight;
    picture.Pixels = canvas.Pixels();
    picture.Palette = SixBitPalette(kColours, kColourCount);
    return picture;
}

}  // namespace tharn::samples
