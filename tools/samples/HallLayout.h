// SPDX-License-Identifier: MIT
#pragma once

namespace tharn::samples {

// Where the things of the sample hall stand, in picture pixels. The picture,
// its walk layer and the scene's hotspots all take their places from here,
// so that each hotspot lies over what it names.
struct Box {
    int x1;
    int y1;
    int x2;
    int y2;
};

inline constexpr int kHallWidth = 320;
inline constexpr int kHallHeight = 200;

inline constexpr int kCeilingBottom = 10;
inline constexpr int kCorniceBottom = 13;
inline constexpr int kWallBottom = 119;
inline constexpr int kFloorTop = 126;  // the skirting board lies between wall and floor
inline constexpr int kHorizonY = 96;   // eye level: the floor's vanishing point

inline constexpr Box kWindow{36, 26, 116, 100};
inline constexpr Box kWindowSill{32, 101, 120, 104};
inline constexpr Box kPainting{140, 40, 196, 80};
inline constexpr Box kDoorFrame{228, 32, 288, 125};
inline constexpr Box kDoor{232, 36, 284, 125};
inline constexpr Box kLamp{144, 0, 176, 34};
inline constexpr Box kTable{100, 134, 190, 178};
inline constexpr Box kVase{134, 102, 152, 138};
inline constexpr Box kChair{200, 110, 236, 180};
inline constexpr Box kRug{14, 168, 96, 194};

// Floor bands of growing depth, far to near; the scene's depths name their
// top rows.
inline constexpr int kMiddleBandTop = 150;
inline constexpr int kNearBandTop = 175;

}  // namespace tharn::samples
