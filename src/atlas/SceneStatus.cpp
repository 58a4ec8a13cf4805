// SPDX-License-Identifier: MIT
#include "atlas/SceneStatus.h"

#include "atlas/AtlasText.h"
#include "render/ScenePicture.h"

namespace tharn {

// Starts the status text with the coordinates, then walks the scene's hotspots and appends a part
// for each one that holds the point, so overlapping hotspots are listed one after another. A
// hotspot named DOOR with the verb OPEN and no prep adds " DOOR [OPEN]".
std::string HotspotStatusPart(const THotspot& hotspot) {
    std::string part = " " + GameText(hotspot.name);
    if (!hotspot.prep.empty()) part += " (" + GameText(ConvertSpecialChars(hotspot.prep)) + ")";
    if (!hotspot.verb.empty()) part += " [" + GameText(hotspot.verb) + "]";
    return part;
}

bool HotspotHolds(const THotspot& hotspot, std::int32_t x, std::int32_t y) {
    // The corners are not swapped here, so a hotspot whose x1 exceeds its x2, or whose y1 exceeds
    // its y2, holds no point.
    return hotspot.x1 <= x && x <= hotspot.x2 && hotspot.y1 <= y && y <= hotspot.y2;
}

std::string StatusTextAt(const TDEF& scene, std::int32_t x, std::int32_t y) {
    std::string text = "X: " + std::to_string(x) + ", Y: " + std::to_string(y);
    for (const THotspot& hotspot : scene.hotspots)
        if (HotspotHolds(hotspot, x, y)) text += HotspotStatusPart(hotspot);
    return text;
}

}  // namespace tharn
