// SPDX-License-Identifier: MIT
// One step of a drag in the editor over a 640 x 480 scene with 200
// hotspots: the edit of the dragged hotspot, the pointer pass with every
// overlay drawn, and the editor's marks (rail points, selection, handles),
// which is what the window redraws at each pointer move. Target: under 1 ms.
#include <benchmark/benchmark.h>

#include "render/ScenePicture.h"
#include "render/SelectionOverlay.h"
#include "scene/SceneEdit.h"
#include "viewer/EditGesture.h"

namespace {

tharn::TDEF BusyScene() {
    tharn::TDEF def;
    for (int i = 0; i < 200; ++i) {
        tharn::THotspot hotspot = tharn::HotspotAt((i * 37) % 600, (i * 53) % 440, 40 + i % 30, 30 + i % 20);
        hotspot.name = "hotspot " + std::to_string(i);
        hotspot.verb = "look";
        hotspot.feet_x = hotspot.x1 + 10;
        hotspot.feet_y = hotspot.y2 + 5;
        hotspot.facing = i % 12;
        def.hotspots.push_back(hotspot);
    }
    for (int i = 0; i < 40; ++i) def.rails.push_back({i * 16, 300 + (i % 5) * 20});
    return def;
}

void BM_RedrawDuringDrag(benchmark::State& state) {
    tharn::TDEF def = BusyScene();
    tharn::Raster background(640, 480, 0x336699);
    tharn::ScenePicture picture(def, background);
    picture.MatchBackgroundSize();
    tharn::OverlaySwitches& switches = picture.Switches();
    switches.draw_rails = switches.draw_hotspots = switches.draw_facings = switches.draw_feet = true;
    switches.active_hotspots = switches.active_facings = switches.active_feet = true;
    const std::size_t dragged = 100;
    const tharn::SceneSelection selection{tharn::SceneSelection::Kind::kHotspot, dragged};
    const tharn::THotspot& start = def.hotspots[dragged];
    const std::int32_t press_x = start.x1 + 5;
    const std::int32_t press_y = start.y1 + 5;
    tharn::EditDrag drag(def, {tharn::EditGrab::Kind::kHotspot, dragged, tharn::HotspotHandle::kBody, false}, press_x,
                         press_y);
    std::int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) % 50;
        const std::int32_t x = press_x + step;
        const std::int32_t y = press_y + step / 2;
        tharn::ApplyEdit(def, drag.EditTo(x, y));
        const std::string status = picture.PointerPass(x, y);
        tharn::DrawRailPoints(picture.Picture(), def);
        tharn::DrawSelection(picture.Picture(), def, selection);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(picture.Picture().Data());
    }
}
BENCHMARK(BM_RedrawDuringDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
