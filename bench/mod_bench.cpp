// SPDX-License-Identifier: MIT
// The size of a mod that changes a 10 x 10 rectangle of a 640 x 480 TT
// picture (target: the whole package under 1 KB), and the time to make and
// to read its member. The picture is noise, which no compressor shrinks
// alone, so only the reference makes the member small.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "formats/TTWriter.h"
#include "mod/EntryDelta.h"
#include "mod/ModFile.h"
#include "mod/Sha256.h"

namespace {

struct Pictures {
    std::vector<std::uint8_t> old_bytes;
    std::vector<std::uint8_t> new_bytes;
};

const Pictures& TenByTenChange() {
    static const Pictures pictures = [] {
        tharn::TTPicture picture;
        picture.Width = 640;
        picture.Height = 480;
        picture.Pixels.resize(640 * 480);
        std::uint32_t seed = 7;
        for (std::uint8_t& pixel : picture.Pixels) {
            seed = seed * 1664525u + 1013904223u;
            pixel = static_cast<std::uint8_t>(seed >> 24);
        }
        for (std::size_t i = 0; i < picture.Palette.size(); ++i) picture.Palette[i] = static_cast<std::uint8_t>(i % 64);
        Pictures made;
        made.old_bytes = tharn::EncodeTT(picture, 64, 64).Value();
        for (int y = 200; y < 210; ++y)
            for (int x = 300; x < 310; ++x) picture.Pixels[static_cast<std::size_t>(y * 640 + x)] ^= 0xFF;
        made.new_bytes = tharn::EncodeTT(picture, 64, 64).Value();
        return made;
    }();
    return pictures;
}

// The whole package of the one changed entry, as tharn mod make writes it.
std::vector<std::uint8_t> Package(const tharn::EncodedEntry& encoded) {
    const Pictures& pictures = TenByTenChange();
    tharn::ModPackage package;
    package.name = "ten by ten";
    package.entries.push_back({"rm101.tt", "ROOMS.HAG", 12, 123456, static_cast<std::int64_t>(pictures.old_bytes.size()),
                               tharn::Sha256Hex(pictures.old_bytes), static_cast<std::int64_t>(pictures.new_bytes.size()),
                               tharn::Sha256Hex(pictures.new_bytes), "entries/00000.zst", encoded.delta});
    return tharn::ModFileBytes(package, {encoded.bytes});
}

void BM_MakeTenByTenMod(benchmark::State& state) {
    const Pictures& pictures = TenByTenChange();
    std::size_t package_bytes = 0;
    for (auto _ : state) {
        const tharn::EncodedEntry encoded = tharn::EncodeEntry(pictures.old_bytes, pictures.new_bytes);
        package_bytes = Package(encoded).size();
        benchmark::DoNotOptimize(package_bytes);
    }
    state.counters["package_bytes"] = static_cast<double>(package_bytes);
    state.counters["tt_bytes"] = static_cast<double>(pictures.new_bytes.size());
}
BENCHMARK(BM_MakeTenByTenMod)->Unit(benchmark::kMillisecond);

void BM_ReadTenByTenMember(benchmark::State& state) {
    const Pictures& pictures = TenByTenChange();
    const tharn::EncodedEntry encoded = tharn::EncodeEntry(pictures.old_bytes, pictures.new_bytes);
    for (auto _ : state) {
        auto decoded = tharn::DecodeEntry(encoded.bytes, encoded.delta, pictures.old_bytes, pictures.new_bytes.size());
        if (!decoded || decoded.Value() != pictures.new_bytes) std::abort();
    }
}
BENCHMARK(BM_ReadTenByTenMember)->Unit(benchmark::kMillisecond);

}  // namespace
