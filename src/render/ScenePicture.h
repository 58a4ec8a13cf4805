// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/Raster.h"
#include "scene/DEFTypes.h"

namespace tharn {

// Pen colours of the overlays, drawn normally and under the pointer.
inline constexpr TColorRGB kRailColor = 0xFFFFFF;
inline constexpr TColorRGB kHotspotColor = 0xFF0000;
inline constexpr TColorRGB kActiveHotspotColor = 0xFFFF00;
inline constexpr TColorRGB kFacingColor = 0x0000FF;
inline constexpr TColorRGB kActiveFacingColor = 0x00FF00;
inline constexpr TColorRGB kFeetColor = 0xFF00FF;
inline constexpr TColorRGB kActiveFeetColor = 0x00FFFF;

// The size of the picture before the first background is loaded.
inline constexpr std::int32_t kInitialPictureWidth = 640;
inline constexpr std::int32_t kInitialPictureHeight = 480;

enum class Highlight { Normal, Active };

// The states of the window's eight drawing check boxes.
struct OverlaySwitches {
    bool draw_rails = false;      // "Draw all ..." boxes
    bool draw_hotspots = false;
    bool draw_facings = false;
    bool draw_feet = false;
    bool active_hotspots = false;  // "Draw active ..." boxes
    bool active_facings = false;
    bool active_feet = false;
};

// The viewer's picture and the drawing of the scene over its background.
// It reads the scene and the background, which the caller owns and keeps
// alive, and never changes them. The viewer and the console renderer both
// draw through this class, so their pixels agree.
class ScenePicture {
public:
    // The picture starts blank (white) at 640 x 480.
    ScenePicture(const TDEF& scene, const Raster& background);

    Raster& Picture() { return picture_; }
    const Raster& Picture() const { return picture_; }
    OverlaySwitches& Switches() { return switches_; }
    const OverlaySwitches& Switches() const { return switches_; }

    // Gives the picture the background's size (the end of an Open DEF).
    void MatchBackgroundSize();

    // Copies the background and draws the overlays whose "Draw all ..."
    // switches are on: rails, rectangles, facing markers, feet crosses.
    void RedrawImage();
    void DrawRails();
    // Indexes outside the hotspot list draw nothing.
    void DrawHotspot(std::int32_t index, Highlight highlight);
    void DrawFacing(std::int32_t index, Highlight highlight);
    void DrawFeetPosition(std::int32_t index, Highlight highlight);
    void DrawHotspots();
    void DrawFacings();
    void DrawFeetPositions();

    // The pointer pass at (x, y) in picture pixels: redraws, highlights every
    // hotspot that holds the point as the "Draw active ..." switches say, and
    // returns the status text in the scene's own bytes (Windows-1252).
    std::string PointerPass(std::int32_t x, std::int32_t y);

private:
    const THotspot* HotspotAt(std::int32_t index) const;

    const TDEF& scene_;
    const Raster& background_;
    Raster picture_;
    OverlaySwitches switches_;
};

// The text with the game's stand-ins for letters replaced: 0x01 by 0xC4 (Ä),
// 0x03 by 0xD6 (Ö), 0x04 by 0xDC (Ü) and 0x05 by 0xDF (ß).
std::string ConvertSpecialChars(std::string_view text);

// The centre of a hotspot: x1 + (x2 - x1) / 2 rounded down, likewise for y.
// The difference is taken modulo 2^32, which is exact for every x2 >= x1 and
// puts the centre of a reversed hotspot far outside any picture.
std::int32_t HotspotCentre(std::int32_t low, std::int32_t high);

}  // namespace tharn
