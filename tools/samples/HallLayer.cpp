// SPDX-License-Identifier: MIT
#include "samples/HallLayer.h"

#include "samples/Canvas.h"
#include "samples/HallLayout.h"

namespace tharn::samples {

namespace {

// Builds the walk layer by painting flag bytes on a canvas, with positions from the same layout as
// the picture. The three bands together cover the floor down to the last row; the door area and
// the furniture then overwrite them, so the order of the fills matters.
constexpr std::uint8_t kWalkable = 0x01;
constexpr std::uint8_t kNearBand = 0x02;
constexpr std::uint8_t kMiddleBand = 0x04;
constexpr std::uint8_t kFarBand = 0x08;
constexpr std::uint8_t kExit = 0x10;
constexpr std::uint8_t kBlocked = 0x00;

}  // namespace

std::vector<std::uint8_t> DrawHallLayer() {
    Canvas layer(kHallWidth, kHallHeight, kBlocked);
    layer.FillRect(0, kFloorTop, kHallWidth - 1, kMiddleBandTop - 1, kWalkable | kFarBand);
    layer.FillRect(0, kMiddleBandTop, kHallWidth - 1, kNearBandTop - 1, kWalkable | kMiddleBand);
    layer.FillRect(0, kNearBandTop, kHallWidth - 1, kHallHeight - 1, kWalkable | kNearBand);
    // Replaces the far band's byte instead of adding to it: these pixels hold 0x11, with no band
    // bit.
    layer.FillRect(kDoor.x1 + 4, kFloorTop, kDoor.x2 - 4, kFloorTop + 12, kWalkable | kExit);
    // Where the furniture stands on the floor.
    layer.FillEllipse(kTable.x1 - 2, kTable.y2 - 22, kTable.x2 + 2, kTable.y2 + 4, kBlocked);
    layer.FillEllipse(kChair.x1, kChair.y2 - 14, kChair.x2 + 2, kChair.y2 + 4, kBlocked);
    return layer.Pixels();
}

}  // namespace tharn::samples
