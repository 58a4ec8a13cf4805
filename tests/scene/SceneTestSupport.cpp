// SPDX-License-Identifier: MIT
#include "SceneTestSupport.h"

#include <exception>

#include "scene/DEFParser.h"
#include "support/TestSupport.h"

namespace tharn::test {

// Builds scene models by hand and runs scene text through ParseDEF by way of a real file, so that
// tests can compare models, diagnostic lines and exceptions as plain values.
TDEF PreviousScene() {
    TDEF def;
    def.scene = "previous";
    def.artbase = "prev";
    def.frontscale = 5;
    def.rails = {{1, 1}};
    def.depths = {9};
    def.hotspots = {Hotspot(1, 1, 2, 2)};
    return def;
}

TDEF EmptyWith(const std::function<void(TDEF&)>& change) {
    TDEF def;
    // The starting point is what MakeEmpty sets, not a freshly constructed TDEF. An empty change
    // is skipped, since calling an empty std::function would throw.
    MakeEmpty(def);
    if (change) change(def);
    return def;
}

THotspot Hotspot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    THotspot hotspot = NewHotspot();
    hotspot.x1 = x1;
    hotspot.y1 = y1;
    hotspot.x2 = x2;
    hotspot.y2 = y2;
    return hotspot;
}

ParseOutcome ParseText(std::string_view text, TDEF model, HotspotKeeping keeping) {
    TempDir dir;
    WriteFileText(dir / "scene.def", text);
    ParseOutcome outcome;
    outcome.model = std::move(model);
    // An exception skips the assignment to code, while the lines passed on so far and the model as
    // ParseDEF left it stay in the outcome.
    try {
        outcome.code = ParseDEF((dir / "scene.def").string(), outcome.model,
                                [&](std::string_view line) { outcome.lines.emplace_back(line); }, keeping);
    } catch (const std::exception& error) {
        outcome.raised = error.what();
    }
    return outcome;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append(end);
    return text;
}

}  // namespace tharn::test
