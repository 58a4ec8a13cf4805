// SPDX-License-Identifier: MIT
// The editor's marks over the scene picture: the selection with its handles
// and the rail points that can be grabbed. Drawn onto the core's raster
// after the overlays, so the window only shows what the core drew.
#pragma once

#include <cstddef>

#include "render/Raster.h"
#include "scene/DEFTypes.h"

namespace tharn {

inline constexpr TColorRGB kSelectionColor = 0xFF8000;
inline constexpr TColorRGB kHandleOutlineColor = 0x000000;
inline constexpr TColorRGB kHandleFillColor = 0xFFFFFF;
inline constexpr TColorRGB kRailPointColor = 0xFFFFFF;

// What the editor has selected: nothing, a hotspot or a rail point.
struct SceneSelection {
    enum class Kind { kNone, kHotspot, kRailPoint };
    Kind kind = Kind::kNone;
    std::size_t index = 0;

    bool IsHotspot() const { return kind == Kind::kHotspot; }
    bool IsRailPoint() const { return kind == Kind::kRailPoint; }
    bool operator==(const SceneSelection&) const = default;
};

// Draws the selection: a hotspot's rectangle in the selection colour with
// its eight handles (white squares outlined in black), or a square round a
// rail point. A selection whose index is outside its list draws nothing.
void DrawSelection(Raster& picture, const TDEF& def, const SceneSelection& selection);

// A small square outline at each rail point, so that the points can be
// found and grabbed.
void DrawRailPoints(Raster& picture, const TDEF& def);

}  // namespace tharn
