// SPDX-License-Identifier: MIT
// ParseDEF on a generated scene file of about 10 MB, written as the viewer
// writes scene files (ExportDEF's layout, CR LF), beside plain loops that
// read the same file's bytes and sum them. The speed of ParseDEF is set
// against BM_ReadByteSum, which reads every byte through Input::ReadByte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/FileInput.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"

namespace {

constexpr int kRailPoints = 20'000;
constexpr int kDepths = 20'000;
constexpr int kHotspots = 64'000;  // with every key: about 150 bytes each

// A small deterministic generator, so that numerals and texts vary in length.
class Numbers {
public:
    std::int32_t Next(std::uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state_ >> 8) % below);
    }
    std::string Text() {
        std::string text(static_cast<std::size_t>(3 + Next(6)), 'a');
        for (char& c : text) c = static_cast<char>('a' + Next(26));
        return text;
    }

private:
    std::uint32_t state_ = 12345;
};

tharn::TDEF GeneratedScene() {
    Numbers numbers;
    tharn::TDEF def;
    tharn::MakeEmpty(def);
    def.scene = "bench";
    def.artbase = "bench";
    def.frontscale = 100;
    def.backscale = 60;
    def.fronty = 190;
    def.backy = 120;
    for (int point = 0; point < kRailPoints; ++point) def.rails.push_back({numbers.Next(640), numbers.Next(480)});
    for (int depth = 0; depth < kDepths; ++depth) def.depths.push_back(numbers.Next(1000));
    for (int index = 0; index < kHotspots; ++index) {
        tharn::THotspot hotspot = tharn::NewHotspot();
        hotspot.x1 = numbers.Next(640);
        hotspot.y1 = numbers.Next(480);
        hotspot.x2 = numbers.Next(640);
        hotspot.y2 = numbers.Next(480);
        hotspot.sprite = numbers.Text();
        hotspot.name = numbers.Text();
        hotspot.verb = numbers.Text();
        hotspot.prep = numbers.Text();
        hotspot.feet_x = numbers.Next(640);
        hotspot.feet_y = numbers.Next(480);
        hotspot.syntax = numbers.Next(10);
        hotspot.facing = numbers.Next(10);
        hotspot.cursor = numbers.Next(10);
        def.hotspots.push_back(hotspot);
    }
    return def;
}

// The generated file in its own temporary folder, removed at exit.
class SceneFile {
public:
    SceneFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tharn-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        path_ = (folder_ / "bench.def").string();
        tharn::TDEF scene = GeneratedScene();
        std::vector<std::string> lines;
        tharn::ExportDEF(scene, lines);
        std::ofstream out(path_, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        out.close();
        size_ = std::filesystem::file_size(path_);
        tharn::TDEF read;
        if (tharn::ParseDEF(path_, read) != 0 || read != scene) throw std::runtime_error("generated scene reads back wrong");
    }
    ~SceneFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::int64_t Size() const { return static_cast<std::int64_t>(size_); }

private:
    std::filesystem::path folder_;
    std::string path_;
    std::uintmax_t size_ = 0;
};

const SceneFile& TheSceneFile() {
    static const SceneFile file;
    return file;
}

void CountBytes(benchmark::State& state, const SceneFile& file) {
    state.SetBytesProcessed(state.iterations() * file.Size());
    state.counters["file_bytes"] = static_cast<double>(file.Size());
}

// Into one model again and again, as the viewer reads into its one scene.
void BM_ParseDEF(benchmark::State& state) {
    const SceneFile& file = TheSceneFile();
    tharn::TDEF def;
    for (auto _ : state) benchmark::DoNotOptimize(tharn::ParseDEF(file.Path(), def));
    CountBytes(state, file);
    state.counters["hotspots"] = static_cast<double>(def.hotspots.size());
}
BENCHMARK(BM_ParseDEF)->Unit(benchmark::kMillisecond);

// Into a new model each time: the lists grow from nothing, and the model is
// freed again.
void BM_ParseDEFIntoNewModel(benchmark::State& state) {
    const SceneFile& file = TheSceneFile();
    for (auto _ : state) {
        tharn::TDEF def;
        benchmark::DoNotOptimize(tharn::ParseDEF(file.Path(), def));
    }
    CountBytes(state, file);
}
BENCHMARK(BM_ParseDEFIntoNewModel)->Unit(benchmark::kMillisecond);

// The plain loop: every byte through Input::ReadByte, summed.
void BM_ReadByteSum(benchmark::State& state) {
    const SceneFile& file = TheSceneFile();
    for (auto _ : state) {
        auto input = tharn::FileInput::Open(file.Path());
        std::uint64_t sum = 0;
        for (int byte = input->ReadByte(); byte >= 0; byte = input->ReadByte()) sum += static_cast<unsigned>(byte);
        benchmark::DoNotOptimize(sum);
    }
    CountBytes(state, file);
}
BENCHMARK(BM_ReadByteSum)->Unit(benchmark::kMillisecond);

// For comparison: the bytes read in 64 KiB blocks (as the scanner reads
// them) and summed, a loop the compiler turns into vector code.
void BM_ReadBlockSum(benchmark::State& state) {
    const SceneFile& file = TheSceneFile();
    std::vector<std::uint8_t> block(64 * 1024);
    for (auto _ : state) {
        auto input = tharn::FileInput::Open(file.Path());
        std::uint64_t sum = 0;
        while (std::size_t got = input->ReadSome(block.data(), block.size()))
            for (std::size_t index = 0; index < got; ++index) sum += block[index];
        benchmark::DoNotOptimize(sum);
    }
    CountBytes(state, file);
}
BENCHMARK(BM_ReadBlockSum)->Unit(benchmark::kMillisecond);

}  // namespace
