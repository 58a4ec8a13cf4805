// SPDX-License-Identifier: MIT
// A difference in words, one line per entry, as tharn diff prints it:
//   added NAME (N bytes)
//   removed NAME (N bytes)
//   changed NAME: PHRASE; PHRASE; ...
// with the phrases of a scene ('hotspot 2 "window": moved by (+4,+0)'), a
// picture ("TT 320x200: 12 pixels changed in (10,20)-(13,22)") or its bytes
// ("1000 -> 1024 bytes, first difference at byte 512").
#pragma once

#include <string>
#include <vector>

#include "comparison/EntryComparison.h"
#include "comparison/SceneComparison.h"

namespace tharn {

// One phrase per change of the scene, in the order of the scene file:
// fields, rail points, depths, hotspots. Texts are shown as the game shows
// them, in quotes.
std::vector<std::string> ScenePhrases(const SceneDifference& difference);

// The entry's line, without its line end.
std::string DifferenceLine(const EntryDifference& difference);

}  // namespace tharn
