// SPDX-License-Identifier: MIT
// The viewer's status text of the pointer pass, split so that a page can put
// it together: the part each hotspot adds when it holds the pointer, made
// here once, and the rule that joins them, which the atlas's script follows.
#pragma once

#include <cstdint>
#include <string>

#include "scene/DEFTypes.h"

namespace tharn {

// What an active hotspot adds to the status text, as UTF-8: " NAME", then
// " (PREP)" with the game's stand-ins for letters replaced when the prep is
// not empty, then " [VERB]" when the verb is not empty.
std::string HotspotStatusPart(const THotspot& hotspot);

// True when the point lies in the hotspot, its edges included (the pointer
// pass's hit test).
bool HotspotHolds(const THotspot& hotspot, std::int32_t x, std::int32_t y);

// "X: 250, Y: 80" followed by the part of every hotspot that holds the
// point, in index order: the status text of a pointer pass, as UTF-8.
std::string StatusTextAt(const TDEF& scene, std::int32_t x, std::int32_t y);

}  // namespace tharn
