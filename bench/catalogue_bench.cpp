// SPDX-License-Identifier: MIT
// The game browser's core work: opening a catalogue of 2,000 entries (the
// hash file and its archives), building its tree, and switching the preview
// to a 640 x 480 TT picture read straight from an archive. Targets: the
// catalogue opens in under 100 ms; a preview switch takes under 10 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/Catalogue.h"
#include "formats/HashWriter.h"
#include "formats/TTWriter.h"
#include "viewer/CatalogueTree.h"
#include "viewer/EntryPreview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 2000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Picture() {
    tharn::TTPicture picture;
    picture.Width = kWidth;
    picture.Height = kHeight;
    picture.Pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<std::uint8_t>(i * 7 / 640);
    for (std::size_t i = 0; i < picture.Palette.size(); ++i) picture.Palette[i] = static_cast<std::uint8_t>(i % 64);
    return tharn::EncodeTT(picture, 100, 100).Value();
}

// A game of two archives: every tenth entry a 640 x 480 TT picture, the
// others small files in 40 folders.
struct Game {
    Game() {
        folder = fs::temp_directory_path() / ("tharn-bench-catalogue-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        tharn::HagCatalogue catalogue;
        catalogue.AddArchive(0, "GLOBAL.000");
        catalogue.AddArchive(1, "ROOMS.001");
        const std::vector<std::uint8_t> picture = Picture();
        const std::vector<std::uint8_t> small(200, 0x5A);
        for (int i = 0; i < kEntries; ++i) {
            const std::string folder_name = "f" + std::to_string(i % 40) + "/";
            if (i % 10 == 0) {
                catalogue.AddFile(1, folder_name + "room" + std::to_string(i) + ".tt", picture);
            } else {
                catalogue.AddFile(0, folder_name + "file" + std::to_string(i) + ".cod", small);
            }
        }
        WriteBytes(folder / "game.has", catalogue.HashFileBytes());
        for (const auto& archive : catalogue.Archives()) WriteBytes(folder / archive.FileName, archive.Bytes);
    }
    ~Game() { fs::remove_all(folder); }
    std::string HashFile() const { return (folder / "game.has").string(); }
    fs::path folder;
};

const Game& TheGame() {
    static const Game game;
    return game;
}

void BM_OpenCatalogue(benchmark::State& state) {
    const std::string hash_file = TheGame().HashFile();
    for (auto _ : state) {
        tharn::Result<tharn::Catalogue> opened = tharn::Catalogue::Open(hash_file);
        benchmark::DoNotOptimize(opened.Value().Entries().size());
    }
}
BENCHMARK(BM_OpenCatalogue)->Unit(benchmark::kMillisecond);

void BM_OpenCatalogueAndBuildTree(benchmark::State& state) {
    const std::string hash_file = TheGame().HashFile();
    for (auto _ : state) {
        tharn::Result<tharn::Catalogue> opened = tharn::Catalogue::Open(hash_file);
        const tharn::CatalogueTree tree(opened.Value());
        benchmark::DoNotOptimize(tree.Size());
    }
}
BENCHMARK(BM_OpenCatalogueAndBuildTree)->Unit(benchmark::kMillisecond);

// What selecting a TT entry costs: open the entry, read the picture, draw it.
void BM_SwitchTTPreview(benchmark::State& state) {
    const tharn::Result<tharn::Catalogue> opened = tharn::Catalogue::Open(TheGame().HashFile());
    const tharn::Catalogue& catalogue = opened.Value();
    std::size_t next = 0;
    tharn::Raster shown;
    for (auto _ : state) {
        next = (next + 10) % kEntries;
        auto input = catalogue.OpenEntry(next).Value();
        tharn::EntryPreview preview;
        preview.Read(*input, tharn::GameFileKind::kTT);
        preview.DrawFrame(0, shown);
        benchmark::DoNotOptimize(shown.Data());
    }
}
BENCHMARK(BM_SwitchTTPreview)->Unit(benchmark::kMillisecond);

}  // namespace
