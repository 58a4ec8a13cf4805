// SPDX-License-Identifier: MIT
// The viewer's picture for a 640 x 480 background with 200 hotspots: the
// plain copy of the background, the composition with every overlay on, and
// one pointer pass with every highlight on. Targets: composing costs at most
// three plain copies, and a pointer pass stays under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "render/ScenePicture.h"

namespace {

using tharn::Raster;
using tharn::TDEF;

// Every benchmark here draws the same input, since MakeBackground is a pure formula and MakeScene
// starts from a fixed seed, so their times can be set against each other. Both are built before
// the state loop and stay untimed, as does MatchBackgroundSize, which runs before the first
// drawing. What differs is the call inside the loop: Draw, RedrawImage or PointerPass.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kHotspots = 200;

// Steps the caller's seed in place, wrapping modulo 2^32. The lowest bits of such a generator
// repeat after very few steps, so they are shifted out before callers take a remainder.
std::uint32_t NextRandom(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

Raster MakeBackground() {
    Raster background(kWidth, kHeight);
    // The three terms overlap, and the mask drops what passes 24 bits. At x = 100, y = 100 they
    // are 0x1F40000, 0x12C00 and 0, which combine to 0x1F52C00 and leave 0xF52C00.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) background.SetPixel(x, y, static_cast<tharn::TColorRGB>((x * 5) << 16 | (y * 3) << 8 | (x ^ y)) & 0xFFFFFF);
    return background;
}

// Hotspots of 10 to 160 by 10 to 120 pixels all over the picture, each with
// a feet position and a facing, and a rail of 24 points.
TDEF MakeScene() {
    TDEF scene;
    std::uint32_t seed = 2024;
    for (int i = 0; i < kHotspots; ++i) {
        tharn::THotspot hotspot;
        // Corners start at least 20 pixels inside the right and bottom edges, but a width of 10 to
        // 159 can carry x2 as far as 778, so some rectangles run past the picture.
        hotspot.x1 = static_cast<std::int32_t>(NextRandom(seed) % (kWidth - 20));
        hotspot.y1 = static_cast<std::int32_t>(NextRandom(seed) % (kHeight - 20));
        hotspot.x2 = hotspot.x1 + 10 + static_cast<std::int32_t>(NextRandom(seed) % 150);
        hotspot.y2 = hotspot.y1 + 10 + static_cast<std::int32_t>(NextRandom(seed) % 110);
        hotspot.feet_x = static_cast<std::int32_t>(NextRandom(seed) % kWidth);
        hotspot.feet_y = static_cast<std::int32_t>(NextRandom(seed) % kHeight);
        hotspot.facing = static_cast<std::int32_t>(NextRandom(seed) % 12);
        hotspot.name = "hotspot " + std::to_string(i);
        hotspot.verb = "look";
        hotspot.prep = "at \x01";
        scene.hotspots.push_back(hotspot);
    }
    // Braces evaluate their items from left to right, so x always takes the earlier draw and the
    // rail is the same in every build.
    for (int i = 0; i < 24; ++i)
        scene.rails.push_back({static_cast<std::int32_t>(NextRandom(seed) % kWidth),
                               static_cast<std::int32_t>(NextRandom(seed) % kHeight)});
    return scene;
}

void BM_CopyBackground(benchmark::State& state) {
    const Raster background = MakeBackground();
    Raster picture(kWidth, kHeight);
    for (auto _ : state) {
        picture.Draw(background);
        benchmark::DoNotOptimize(picture.Data());
        // Makes the compiler treat the pixels as read, so the copy can't be dropped as a dead
        // store.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackground);

void BM_ComposeEveryOverlay(benchmark::State& state) {
    const Raster background = MakeBackground();
    const TDEF scene = MakeScene();
    tharn::ScenePicture picture(scene, background);
    picture.MatchBackgroundSize();
    // The switches are set by position: reordering the members of OverlaySwitches would change
    // what is measured without a compile error.
    picture.Switches() = {true, true, true, true, false, false, false};
    for (auto _ : state) {
        picture.RedrawImage();
        benchmark::DoNotOptimize(picture.Picture().Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeEveryOverlay);

void BM_PointerPassEveryHighlight(benchmark::State& state) {
    const Raster background = MakeBackground();
    const TDEF scene = MakeScene();
    tharn::ScenePicture picture(scene, background);
    picture.MatchBackgroundSize();
    picture.Switches() = {true, true, true, true, true, true, true};
    // The seed restarts with each run, so every run follows the same pointer path whatever its
    // iteration count.
    std::uint32_t seed = 7;
    std::int64_t active = 0;
    for (auto _ : state) {
        const auto x = static_cast<std::int32_t>(NextRandom(seed) % kWidth);
        const auto y = static_cast<std::int32_t>(NextRandom(seed) % kHeight);
        const std::string status = picture.PointerPass(x, y);
        active += static_cast<std::int64_t>(status.size());
        benchmark::DoNotOptimize(picture.Picture().Data());
        benchmark::ClobberMemory();
    }
    // kAvgIterations divides the sum by the iterations: 60 bytes over 3 passes report 20.
    state.counters["status_bytes"] = benchmark::Counter(static_cast<double>(active), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerPassEveryHighlight);

// The copy and the composition timed in turn within one loop, so that the
// ratio holds under whatever else the machine is doing.
void BM_ComposeAgainstCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Raster background = MakeBackground();
    const TDEF scene = MakeScene();
    tharn::ScenePicture picture(scene, background);
    picture.MatchBackgroundSize();
    picture.Switches() = {true, true, true, true, false, false, false};
    Clock::duration copying{}, composing{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Copies into the raster that RedrawImage then draws to, so both timings write the same
        // memory.
        picture.Picture().Draw(background);
        benchmark::ClobberMemory();
        // This one reading ends the copy and starts the composition, so no time falls between
        // them.
        const Clock::time_point copied = Clock::now();
        picture.RedrawImage();
        benchmark::ClobberMemory();
        const Clock::time_point composed = Clock::now();
        copying += copied - start;
        composing += composed - copied;
    }
    const double copy_us = std::chrono::duration<double, std::micro>(copying).count() / static_cast<double>(state.iterations());
    const double compose_us = std::chrono::duration<double, std::micro>(composing).count() / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copy_us;
    state.counters["compose_us"] = compose_us;
    // Both means share the same divisor, so the ratio doesn't depend on the iteration count: 50 us
    // against 120 us gives 2.4.
    state.counters["ratio"] = compose_us / copy_us;
}
BENCHMARK(BM_ComposeAgainstCopy);

}  // namespace
