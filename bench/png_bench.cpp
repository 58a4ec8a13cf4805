// SPDX-License-Identifier: MIT
// The PNG codec on 4096 x 4096 pictures of 8-bit indices, the size of the
// largest backgrounds: encoding and decoding three kinds of content, pixels
// that do not compress (the converters' benchmark file), a drawn picture
// with flat areas and dithered edges, and a 320 x 200 room repeated as a
// tiled background is. The encoded size is reported beside the time, to be
// set against ImageMagick writing the same pixels, `convert -size 4096x4096
// -depth 8 gray:PIXELS png8:OUT`. Target for `tharn export` of such a TT:
// under 0.3 of ImageMagick's time, with a file no larger than 1.1 of its
// file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "png/PNGDecoder.h"
#include "png/PNGEncoder.h"

namespace {

constexpr std::int32_t kSide = 4096;

std::uint32_t NextRandom(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

std::vector<std::uint8_t> NoisePixels() {
    std::vector<std::uint8_t> pixels(std::size_t{kSide} * kSide);
    std::uint32_t seed = 4096;
    for (std::uint8_t& pixel : pixels) pixel = static_cast<std::uint8_t>(NextRandom(seed));
    return pixels;
}

// Flat areas of 16 shades in 37 x 23 cells, edges dithered in a checker
// and a sprinkle of single noisy pixels, as painted backgrounds have.
std::vector<std::uint8_t> DrawnPixels() {
    std::vector<std::uint8_t> pixels(std::size_t{kSide} * kSide);
    std::uint32_t seed = 7;
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            int shade = ((x / 37) ^ (y / 23)) % 16 * 16;
            if (x % 37 < 3 && (x + y) % 2 == 0) shade += 8;
            if (NextRandom(seed) % 64 == 0) shade += static_cast<int>(NextRandom(seed) % 8);
            pixels[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(shade);
        }
    return pixels;
}

// One 320 x 200 room of gradients and shapes, repeated across the picture.
std::vector<std::uint8_t> TiledPixels() {
    std::vector<std::uint8_t> room(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool window = x > 40 && x < 120 && y > 30 && y < 90;
            room[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>(window ? 200 + (x + y) % 7 : y / 4 + x / 40);
        }
    std::vector<std::uint8_t> pixels(std::size_t{kSide} * kSide);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            pixels[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] = room[static_cast<std::size_t>(y % 200 * 320 + x % 320)];
    return pixels;
}

std::vector<tharn::PNGColor> Palette() {
    std::vector<tharn::PNGColor> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3)});
    return palette;
}

const std::vector<std::uint8_t>& PixelsOf(int content) {
    static const std::vector<std::uint8_t> kinds[] = {NoisePixels(), DrawnPixels(), TiledPixels()};
    return kinds[content];
}

const char* const kContentNames[] = {"noise", "drawn", "tiled room"};

void BM_EncodeIndexed(benchmark::State& state) {
    const auto content = static_cast<int>(state.range(0));
    const std::vector<tharn::PNGColor> palette = Palette();
    const tharn::IndexedPNGImage image{kSide, kSide, PixelsOf(content), palette};
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = tharn::EncodeIndexedPNG(image);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetLabel(kContentNames[content]);
    state.counters["png_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_EncodeIndexed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_DecodeIndexed(benchmark::State& state) {
    const auto content = static_cast<int>(state.range(0));
    const std::vector<tharn::PNGColor> palette = Palette();
    const std::vector<std::uint8_t> png = tharn::EncodeIndexedPNG({kSide, kSide, PixelsOf(content), palette});
    for (auto _ : state) {
        tharn::DecodedPNG decoded = tharn::DecodePNG(png);
        if (!decoded.Decoded()) state.SkipWithError(decoded.reason.c_str());
        benchmark::DoNotOptimize(decoded.indices.data());
    }
    state.SetLabel(kContentNames[content]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_DecodeIndexed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
