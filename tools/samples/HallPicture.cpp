// SPDX-License-Identifier: MIT
#include "samples/HallPicture.h"

#include "samples/Canvas.h"
#include "samples/HallLayout.h"

namespace tharn::samples {

namespace {

// Palette indices of the hall picture. An unscoped enumeration, as each
// enumerator is a pixel byte itself.
enum Colour : std::uint8_t {
    kBlack,
    kCeiling,
    kCornice,
    kWall,
    kWallStripe,
    kWallShadow,
    kSkirting,
    kSkirtingTop,
    kFloorLight,
    kFloorDark,
    kFloorLightShadow,
    kFloorDarkShadow,
    kWindowFrame,
    kWindowFrameShade,
    // DrawView adds 0 to 4 to kSky0, so the five sky entries must stay together and in this order.
    kSky0,  // five sky colours, darkest at the top
    kSky1,
    kSky2,
    kSky3,
    kSky4,
    kSun,
    kFarHills,
    kNearHills,
    kDoorFrameWood,
    kDoorLeaf,
    kDoorPanelShade,
    kDoorPanelLight,
    kBrass,
    kTableTop,
    kTableEdge,
    kTableLeg,
    kVaseBlue,
    kVaseLight,
    kBlossom,
    kLeaf,
    kGilt,
    kGiltShade,
    kRock,
    kSnow,
    kPyramid,
    kPyramidShade,
    kSand,
    kPaintedSky,
    kLampShade,
    kLampShadeDark,
    kCord,
    kGlow,
    kRugRed,
    kRugBorder,
    kChairWood,
    kChairDark,
    kSill,
    // Stays last, so that it equals the number of colours and sizes kColours. A row left out at
    // the end of that table would turn into black without a compile error.
    kColourCount
};

// 6-bit colours, in the order of the enumeration above.
constexpr Rgb6 kColours[kColourCount] = {
    {0, 0, 0},    {50, 47, 40}, {38, 34, 26}, {46, 38, 26}, {42, 34, 23}, {30, 24, 16}, {26, 16, 8},
    {36, 24, 12}, {52, 46, 36}, {30, 22, 14}, {38, 33, 26}, {20, 14, 9},  {58, 58, 54}, {40, 40, 38},
    {12, 18, 40}, {22, 28, 48}, {34, 36, 54}, {50, 42, 52}, {62, 48, 40}, {63, 58, 30}, {22, 30, 34},
    {12, 30, 12}, {24, 14, 6},  {38, 22, 10}, {30, 17, 8},  {46, 29, 14}, {58, 46, 12}, {44, 26, 12},
    {32, 18, 8},  {26, 14, 6},  {12, 24, 48}, {26, 40, 60}, {58, 12, 12}, {10, 36, 10}, {52, 42, 14},
    {36, 28, 8},  {30, 28, 30}, {60, 60, 63}, {56, 46, 24}, {42, 32, 14}, {52, 44, 26}, {36, 48, 60},
    {58, 50, 30}, {44, 36, 18}, {10, 10, 10}, {63, 60, 44}, {40, 8, 8},   {56, 44, 16}, {34, 20, 9},
    {24, 13, 5},  {54, 52, 46},
};

TPalette HallPalette() { return SixBitPalette(kColours, kColourCount); }

// A 4 x 4 ordered dither threshold, 0 to 15.
int DitherThreshold(int x, int y) {
    // Each value from 0 to 15 occurs once, so a 4 x 4 block of pixels meets every threshold. The &
    // 3 repeats the tile over the whole picture.
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kBayer[y & 3][x & 3];
}

// Asks for one pixel what Canvas::FillEllipse asks for a whole box. DrawFloor needs the answer per
// pixel, because a shadow darkens light and dark tiles to different colours and cannot be painted
// over them in one.
bool InShadow(int x, int y) {
    const auto in_ellipse = [x, y](int x1, int y1, int x2, int y2) {
        const long long w = x2 - x1 + 1, h = y2 - y1 + 1;
        const long long dx = 2LL * (x - x1) + 1 - w, dy = 2LL * (y - y1) + 1 - h;
        return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
    };
    // Both ellipses reach further to the right of the furniture than to the left, 10 pixels
    // against 6 for the table, so the shadows seem to fall to the right.
    return in_ellipse(kTable.x1 - 6, kTable.y2 - 8, kTable.x2 + 10, kTable.y2 + 6) ||
           in_ellipse(kChair.x1 - 2, kChair.y2 - 8, kChair.x2 + 6, kChair.y2 + 5);
}

void DrawRoom(Canvas& canvas) {
    canvas.FillRect(0, 0, kHallWidth - 1, kCeilingBottom, kCeiling);
    canvas.FillRect(0, kCeilingBottom + 1, kHallWidth - 1, kCorniceBottom, kCornice);
    // One column at a time, so that the first two of every 20 columns become a stripe.
    for (int x = 0; x < kHallWidth; ++x)
        canvas.FillRect(x, kCorniceBottom + 1, x, kWallBottom, x % 20 < 2 ? kWallStripe : kWall);
    // The cornice's shadow lies on the top two wall rows and has to follow the stripes, which
    // would otherwise cut through it.
    canvas.FillRect(0, kCorniceBottom + 1, kHallWidth - 1, kCorniceBottom + 2, kWallShadow);
    canvas.FillRect(0, kWallBottom + 1, kHallWidth - 1, kWallBottom + 2, kSkirtingTop);
    canvas.FillRect(0, kWallBottom + 3, kHallWidth - 1, kFloorTop - 1, kSkirting);
}

// Square floor tiles seen from eye level: a row's distance grows as one over
// its height below the horizon, and so does the width of a tile.
void DrawFloor(Canvas& canvas) {
    for (int y = kFloorTop; y < kHallHeight; ++y) {
        // Runs from 30 at the top of the floor to 103 in the last row. It must stay above zero for
        // the divisions below, so kFloorTop has to lie under kHorizonY.
        const int below = y - kHorizonY;
        // Falls from 51 at the back to 14 in front; each new ten starts another row of tiles.
        const int depth = 1536 / below;
        for (int x = 0; x < kHallWidth; ++x) {
            // Ten units make a tile, so a tile is 20 pixels wide in row 160 (below is 64) and 30
            // in row 192 (below is 96). Rounding down keeps the tile left of the middle as wide as
            // the others; cutting towards zero would merge the two at the centre.
            const int across = FloorDivide((x - kHallWidth / 2) * 32, below);
            // The low bit of column plus row makes the chequer. In row 160 depth is 24, so the
            // tile row is 2: x = 160 is column 0 and light, x = 150 is column -1 and dark. The & 1
            // also holds for negative sums, where % 2 could give -1.
            const bool light = ((FloorDivide(across, 10) + depth / 10) & 1) == 0;
            const bool shadow = InShadow(x, y);
            canvas.Set(x, y, light ? (shadow ? kFloorLightShadow : kFloorLight) : (shadow ? kFloorDarkShadow : kFloorDark));
        }
    }
}

void DrawRug(Canvas& canvas) {
    canvas.FillEllipse(kRug.x1, kRug.y1, kRug.x2, kRug.y2, kRugBorder);
    canvas.FillEllipse(kRug.x1 + 4, kRug.y1 + 3, kRug.x2 - 4, kRug.y2 - 3, kRugRed);
    canvas.FillEllipse(kRug.x1 + 30, kRug.y1 + 10, kRug.x2 - 30, kRug.y2 - 10, kRugBorder);
}

// The view through the window: sky darkening upwards, the low sun, far and
// near hills along the horizon.
void DrawView(Canvas& canvas, const Box& glass) {
    // A picture row, not an offset into the glass. The sky gradient ends here and both lines of
    // hills are placed around it.
    const int horizon = 80;
    for (int y = glass.y1; y <= glass.y2; ++y)
        for (int x = glass.x1; x <= glass.x2; ++x) {
            // Sixteen steps a colour over five colours, plus the dither. With the glass starting
            // at row 30, row 35 gives 8, so the half of the pixels with a threshold of 8 or more
            // reach 16 and take the next colour.
            const int level = (y - glass.y1) * 16 * 5 / (horizon - glass.y1) + DitherThreshold(x, y);
            // From row 71 on the sum can reach 80, which would be a sixth level; without the limit
            // of 4 the index would run on into kSun.
            canvas.Set(x, y, static_cast<std::uint8_t>(kSky0 + (level / 16 > 4 ? 4 : level / 16)));
        }
    // The disc ends at row 73, just above row 74, the highest a far hill can rise. The window's
    // cross bar is drawn later and covers its top.
    canvas.FillCircle(96, 66, 7, kSun);
    for (int x = glass.x1; x <= glass.x2; ++x) {
        // The phase is folded into a triangle wave, which gives straight slopes without floating
        // point. For x = 40 the phase is 56, folded to 8, and the far hill starts at row 75; the
        // near phase is 28 and the near hill starts at row 81.
        const int phase = (x * 3) % 64;
        const int far_top = horizon - 6 + (phase < 32 ? phase : 64 - phase) / 6;
        const int near_phase = (x * 5 + 20) % 96;
        const int near_top = horizon + 4 - (near_phase < 48 ? near_phase : 96 - near_phase) / 8;
        canvas.FillRect(x, far_top, x, glass.y2, kFarHills);
        // Drawn second, so that the near hill wins wherever the two overlap.
        canvas.FillRect(x, near_top, x, glass.y2, kNearHills);
    }
}

void DrawWindow(Canvas& canvas) {
    canvas.FillRect(kWindow.x1, kWindow.y1, kWindow.x2, kWindow.y2, kWindowFrame);
    const Box glass{kWindow.x1 + 4, kWindow.y1 + 4, kWindow.x2 - 4, kWindow.y2 - 4};
    // The view fills the whole glass, so the bars and their shades can only be drawn after it.
    DrawView(canvas, glass);
    const int middle_x = (kWindow.x1 + kWindow.x2) / 2;
    const int middle_y = (kWindow.y1 + kWindow.y2) / 2 - 4;
    canvas.FillRect(middle_x - 1, glass.y1, middle_x + 1, glass.y2, kWindowFrame);
    canvas.FillRect(glass.x1, middle_y - 1, glass.x2, middle_y + 1, kWindowFrame);
    canvas.FillRect(middle_x + 2, glass.y1, middle_x + 2, glass.y2, kWindowFrameShade);
    canvas.FillRect(glass.x1, middle_y + 2, glass.x2, middle_y + 2, kWindowFrameShade);
    canvas.FillRect(glass.x1 - 1, glass.y1 - 1, glass.x2 + 1, glass.y1 - 1, kWindowFrameShade);
    canvas.FillRect(kWindowSill.x1, kWindowSill.y1, kWindowSill.x2, kWindowSill.y2, kSill);
    canvas.FillRect(kWindowSill.x1 + 1, kWindowSill.y2 + 1, kWindowSill.x2 + 1, kWindowSill.y2 + 2, kWallShadow);
}

// A framed picture on the wall: a snow-capped mountain and a pyramid in sand.
void DrawPainting(Canvas& canvas) {
    const Box& frame = kPainting;
    // Drawn before the frame, which covers all of it but a strip two pixels wide on the right and
    // at the bottom.
    canvas.FillRect(frame.x1 + 2, frame.y1 + 2, frame.x2 + 2, frame.y2 + 2, kWallShadow);
    canvas.FillRect(frame.x1, frame.y1, frame.x2, frame.y2, kGilt);
    canvas.FillRect(frame.x1 + 3, frame.y1 + 3, frame.x2 - 3, frame.y2 - 3, kGiltShade);
    const Box canvas_area{frame.x1 + 4, frame.y1 + 4, frame.x2 - 4, frame.y2 - 4};
    const int ground = 66;
    canvas.FillRect(canvas_area.x1, canvas_area.y1, canvas_area.x2, ground - 1, kPaintedSky);
    canvas.FillRect(canvas_area.x1, ground, canvas_area.x2, canvas_area.y2, kSand);
    canvas.FillTrapezoid(48, 156, 156, ground - 1, 145, 170, kRock);
    // In row 53 the rock spans columns 152 to 160 and the snow 151 to 161, so the cap hangs over
    // by a pixel on each side.
    canvas.FillTrapezoid(48, 156, 156, 53, 151, 161, kSnow);
    canvas.FillTrapezoid(52, 180, 180, ground + 2, 167, 180, kPyramid);
    // Starts at column 181, next to the upright edge at 180, so the lit and the shaded face meet
    // without overlapping.
    canvas.FillTrapezoid(52, 181, 181, ground + 2, 181, 192, kPyramidShade);
}

void DrawDoor(Canvas& canvas) {
    canvas.FillRect(kDoorFrame.x1, kDoorFrame.y1, kDoorFrame.x2, kDoorFrame.y2, kDoorFrameWood);
    canvas.FillRect(kDoor.x1, kDoor.y1, kDoor.x2, kDoor.y2, kDoorLeaf);
    // Three nested fills make a sunken panel: the light one stays visible as a line on the right
    // and at the bottom, the shade as a border inside it, and the leaf colour fills the middle.
    for (const Box& panel : {Box{238, 42, 278, 76}, Box{238, 84, 278, 118}}) {
        canvas.FillRect(panel.x1, panel.y1, panel.x2, panel.y2, kDoorPanelLight);
        canvas.FillRect(panel.x1, panel.y1, panel.x2 - 1, panel.y2 - 1, kDoorPanelShade);
        canvas.FillRect(panel.x1 + 2, panel.y1 + 2, panel.x2 - 2, panel.y2 - 2, kDoorLeaf);
    }
    // The knob takes rows 78 to 82, between the upper panel, which ends at 76, and the lower one,
    // which starts at 84.
    canvas.FillCircle(kDoor.x2 - 8, 80, 2, kBrass);
    canvas.Set(kDoor.x2 - 9, 79, kSill);
}

void DrawLamp(Canvas& canvas) {
    const int middle = (kLamp.x1 + kLamp.x2) / 2;
    canvas.FillRect(middle, 0, middle, 19, kCord);
    canvas.FillTrapezoid(20, middle - 8, middle + 8, 30, middle - 16, middle + 16, kLampShade);
    canvas.FillRect(middle - 16, 30, middle + 16, 30, kLampShadeDark);
    // Comes last, as the glow covers the middle of the dark rim in row 30.
    canvas.FillEllipse(middle - 8, 29, middle + 8, kLamp.y2, kGlow);
}

void DrawTable(Canvas& canvas) {
    // The first row under the table's front edge, so the legs join it without a gap.
    const int leg_top = kTable.y1 + 13;
    // The back legs end 12 rows above the front ones, which makes them look further away.
    canvas.FillRect(kTable.x1 + 14, leg_top, kTable.x1 + 16, kTable.y2 - 12, kTableEdge);  // back legs
    canvas.FillRect(kTable.x2 - 16, leg_top, kTable.x2 - 14, kTable.y2 - 12, kTableEdge);
    canvas.FillRect(kTable.x1 + 6, leg_top, kTable.x1 + 9, kTable.y2, kTableLeg);  // front legs
    canvas.FillRect(kTable.x2 - 9, leg_top, kTable.x2 - 6, kTable.y2, kTableLeg);
    canvas.FillTrapezoid(kTable.y1, kTable.x1 + 8, kTable.x2 - 8, kTable.y1 + 7, kTable.x1, kTable.x2, kTableTop);
    canvas.FillRect(kTable.x1, kTable.y1 + 8, kTable.x2, kTable.y1 + 12, kTableEdge);
}

void DrawVase(Canvas& canvas) {
    const int middle = (kVase.x1 + kVase.x2) / 2;
    // The stems meet in row 114, where the neck drawn below hides the joint. Columns follow kVase,
    // but the rows here are fixed, so moving the box up or down calls for new rows as well.
    canvas.Line(middle, 114, middle - 6, 106, 1, kLeaf);
    canvas.Line(middle, 114, middle, 104, 1, kLeaf);
    canvas.Line(middle, 114, middle + 6, 107, 1, kLeaf);
    canvas.FillCircle(middle - 6, 105, 2, kBlossom);
    canvas.FillCircle(middle, 103, 2, kBlossom);
    canvas.FillCircle(middle + 6, 106, 2, kBlossom);
    canvas.FillRect(middle - 2, 114, middle + 2, 119, kVaseBlue);
    canvas.FillEllipse(kVase.x1 + 2, 118, kVase.x2 - 2, kVase.y2, kVaseBlue);
    canvas.FillEllipse(middle - 4, 122, middle - 1, 130, kVaseLight);
}

// A chair seen from the side, its back to the door.
void DrawChair(Canvas& canvas) {
    const int seat = 148;
    canvas.FillRect(kChair.x2 - 6, kChair.y1, kChair.x2 - 3, kChair.y2, kChairWood);  // back post and back leg
    canvas.FillRect(kChair.x2 - 8, kChair.y1, kChair.x2 - 1, kChair.y1 + 3, kChairDark);
    canvas.FillRect(kChair.x2 - 6, kChair.y1 + 14, kChair.x2 - 3, kChair.y1 + 16, kChairDark);
    canvas.FillRect(kChair.x1 + 4, seat, kChair.x2 - 3, seat + 4, kChairWood);
    canvas.FillRect(kChair.x1 + 4, seat + 5, kChair.x2 - 3, seat + 6, kChairDark);
    canvas.FillRect(kChair.x1 + 4, seat + 7, kChair.x1 + 7, kChair.y2, kChairDark);  // front leg
    canvas.FillRect(kChair.x1 + 8, 168, kChair.x2 - 7, 169, kChairDark);            // rail
}

}  // namespace

TTPicture DrawHallPicture() {
    Canvas canvas(kHallWidth, kHallHeight, kBlack);
    // Later shapes cover earlier ones. The wall and the floor come before all that stands on them,
    // the vase follows the table as its foot overlaps the table top, and the chair follows the
    // door as its back post crosses the door frame.
    DrawRoom(canvas);
    DrawFloor(canvas);
    DrawRug(canvas);
    DrawWindow(canvas);
    DrawPainting(canvas);
    DrawDoor(canvas);
    DrawLamp(canvas);
    DrawTable(canvas);
    DrawVase(canvas);
    DrawChair(canvas);
    TTPicture picture;
    picture.Width = kHallWidth;
    picture.Height = kHallHeight;
    picture.Pixels = canvas.Pixels();
    picture.Palette = HallPalette();
    return picture;
}

}  // namespace tharn::samples
