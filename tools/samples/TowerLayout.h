// SPDX-License-Identifier: MIT
// Where things stand in the sample scene "tower", a courtyard in front of a
// tower, in the game's usual picture size: the background picture and the
// hotspots are drawn from the same boxes.
#pragma once

#include "samples/HallLayout.h"

namespace tharn::samples {

constexpr int kTowerWidth = 640;
constexpr int kTowerHeight = 480;
constexpr int kCourtyardTop = 300;  // the horizon: sky above, cobbles below

constexpr Box kTower{360, 40, 520, 330};
constexpr Box kTowerDoor{412, 240, 468, 330};
constexpr Box kTowerWindow{424, 110, 456, 160};
constexpr Box kWell{120, 300, 230, 380};
constexpr Box kTree{20, 120, 150, 320};
constexpr Box kMoon{560, 30, 610, 80};
constexpr Box kCart{250, 360, 340, 430};

}  // namespace tharn::samples
