// SPDX-License-Identifier: MIT
#include "samples/WalkerSprite.h"

#include "samples/Canvas.h"

namespace tharn::samples {

namespace {

constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 48;
constexpr int kFrameCount = 8;

// Palette indices of the sprite; unscoped, as each enumerator is a pixel
// byte itself.
enum Colour : std::uint8_t {
    kClear,
    kOutline,
    kSkin,
    kSkinShade,
    kHair,
    kShirt,
    kShirtShade,
    kTrousers,
    kTrousersShade,
    kShoes,
    kEyeWhite,
    kBelt,
    kSleeveDark,
    kColourCount
};

constexpr Rgb6 kColours[kColourCount] = {
    {0, 0, 0},   {8, 6, 4},    {60, 44, 34}, {48, 32, 24}, {26, 14, 6},  {50, 12, 10},
    {36, 8, 6},  {12, 16, 36}, {8, 10, 24},  {14, 9, 5},   {60, 60, 60}, {30, 24, 10}, {26, 5, 4},
};

// How far the near foot stands ahead of the hip in each frame; the far foot
// mirrors it and each arm swings against its leg.
constexpr int kStride[kFrameCount] = {6, 4, 0, -4, -6, -4, 0, 4};

void DrawLeg(Canvas& canvas, int hip_y, int foot_x, std::uint8_t trousers) {
    canvas.Line(16, hip_y, foot_x, 43, 4, trousers);
    canvas.FillRect(foot_x - 2, 44, foot_x + 3, 46, kShoes);
}

void DrawArm(Canvas& canvas, int shoulder_y, int hand_x, std::uint8_t sleeve, std::uint8_t hand) {
    canvas.Line(16, shoulder_y, hand_x, shoulder_y + 10, 3, sleeve);
    canvas.FillCircle(hand_x, shoulder_y + 12, 1, hand);
}

void DrawHead(Canvas& canvas, int top) {
    canvas.FillRect(15, top + 10, 18, top + 12, kSkinShade);  // neck
    canvas.FillCircle(17, top + 5, 5, kSkin);
    for (int y = top; y <= top + 10; ++y)
        for (int x = 11; x <= 23; ++x)
            if (canvas.Get(x, y) == kSkin && (y <= top + 2 || (x <= 14 && y <= top + 7))) canvas.Set(x, y, kHair);
    canvas.Set(20, top + 5, kEyeWhite);
    canvas.Set(21, top + 5, kOutline);
    canvas.Set(23, top + 6, kSkinShade);
}

// Every clear pixel beside the figure becomes outline, so the figure stands
// out on any background.
void DrawOutline(Canvas& canvas) {
    Canvas original = canvas;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (original.Get(x, y) == kClear &&
                (original.Get(x - 1, y) != kClear || original.Get(x + 1, y) != kClear ||
                 original.Get(x, y - 1) != kClear || original.Get(x, y + 1) != kClear))
                canvas.Set(x, y, kOutline);
}

SSFramePicture DrawFrame(int frame) {
    Canvas canvas(kFrameWidth, kFrameHeight, kClear);
    const int stride = kStride[frame];
    const int bob = stride == 0 ? -1 : 0;  // the body rises as the legs pass
    const int shoulder_y = 17 + bob;
    const int hip_y = 29 + bob;
    DrawArm(canvas, shoulder_y, 16 + stride * 2 / 3, kSleeveDark, kSkinShade);
    DrawLeg(canvas, hip_y, 16 - stride, kTrousersShade);
    canvas.FillRect(13, shoulder_y - 2, 19, hip_y, kShirt);
    canvas.FillRect(13, hip_y - 1, 19, hip_y, kBelt);
    DrawLeg(canvas, hip_y, 16 + stride, kTrousers);
    DrawArm(canvas, shoulder_y, 16 - stride * 2 / 3, kShirtShade, kSkin);
    DrawHead(canvas, 3 + bob);
    DrawOutline(canvas);
    return SSFramePicture{kFrameWidth, kFrameHeight, canvas.Pixels()};
}

}  // namespace

SSContents DrawWalkerSprite() {
    SSContents contents;
    contents.Palette = SixBitPalette(kColours, kColourCount);
    contents.PaletteEntries = kColourCount;
    std::vector<SSFramePicture> frames;
    for (int frame = 0; frame < kFrameCount; ++frame) frames.push_back(DrawFrame(frame));
    contents.Sprites.push_back(std::move(frames));
    return contents;
}

}  // namespace tharn::samples
