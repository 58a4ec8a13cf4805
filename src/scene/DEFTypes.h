// SPDX-License-Identifier: MIT
// Unit DEFTypes: the scene model (TDEF, THotspot, TRails, TDepths) with its
// empty state and the tests of what is defined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tharn {

// The in-memory form of one scene definition file. Integers are 32-bit
// signed; texts are the file's bytes unchanged. -1 marks an absent integer
// and an empty text an absent text.

struct TRailPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TRailPoint&) const = default;
};

using TRails = std::vector<TRailPoint>;
using TDepths = std::vector<std::int32_t>;

struct THotspot {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::string sprite;
    std::string name;
    std::string verb;
    std::string prep;
    std::int32_t feet_x = -1;
    std::int32_t feet_y = -1;
    std::int32_t syntax = -1;
    std::int32_t facing = -1;
    std::int32_t cursor = -1;
    bool operator==(const THotspot&) const = default;
};

using THotspots = std::vector<THotspot>;

// A value-constructed TDEF is the initial value (texts empty, the four scale
// and y fields 0, no elements), which is not the empty state.
struct TDEF {
    std::string scene;
    std::string artbase;
    std::int32_t frontscale = 0;
    std::int32_t backscale = 0;
    std::int32_t fronty = 0;
    std::int32_t backy = 0;
    TRails rails;
    TDepths depths;
    THotspots hotspots;
    bool operator==(const TDEF&) const = default;
};

// The empty state: texts empty, the four scale and y fields -1, no elements.
// The lists keep their memory, so that a model read again and again (the
// viewer's one scene) does not grow it anew each time.
inline void MakeEmpty(TDEF& def) {
    def.scene.clear();
    def.artbase.clear();
    def.frontscale = def.backscale = def.fronty = def.backy = -1;
    def.rails.clear();
    def.depths.clear();
    def.hotspots.clear();
}

// A hotspot under construction: texts empty, the five integer keys -1.
inline THotspot NewHotspot() { return THotspot{}; }

// Already-defined tests used by the parser's redefinition checks.
inline bool IsDefined(const std::string& text) { return !text.empty(); }
inline bool IsDefined(std::int32_t value) { return value != -1; }
inline bool IsDefined(const TRails& rails) { return !rails.empty(); }

}  // namespace tharn
