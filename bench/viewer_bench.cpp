// SPDX-License-Identifier: MIT
// The Game window's filter over a catalogue of 2,000 entries: the time from
// a changed filter text to a filtered tree whose every row is known, as the
// expanded view needs it. Target: within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "catalogue/Catalogue.h"
#include "formats/HashWriter.h"
#include "viewer/qt/CatalogueModel.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 2000;

tharn::Catalogue MakeCatalogue(const fs::path& folder) {
    fs::create_directories(folder);
    tharn::HagCatalogue catalogue;
    catalogue.AddArchive(0, "GLOBAL.000");
    const std::vector<std::uint8_t> small(64, 1);
    for (int i = 0; i < kEntries; ++i)
        catalogue.AddFile(0, "f" + std::to_string(i % 40) + "/walk" + std::to_string(i) + ".cod", small);
    const auto write = [](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(folder / "game.has", catalogue.HashFileBytes());
    write(folder / "GLOBAL.HAG", catalogue.Archives().front().Bytes);
    return tharn::Catalogue::Open((folder / "game.has").string()).Value();
}

// Every row the filtered tree shows when expanded, as the window expands it.
int VisibleRows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    int rows = model.rowCount(parent);
    for (int row = 0, count = rows; row < count; ++row) rows += VisibleRows(model, model.index(row, 0, parent));
    return rows;
}

void BM_FilterTree(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench_viewer";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("tharn-bench-viewer-" + std::to_string(::getpid()));
    const tharn::Catalogue catalogue = MakeCatalogue(folder);
    tharn::TCatalogueModel model(catalogue);
    QSortFilterProxyModel filter;
    filter.setSourceModel(&model);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    filter.setRecursiveFilteringEnabled(true);
    const QString texts[] = {"WALK1", "walk12", "walk123", "f3", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        filter.setFilterFixedString(texts[next++ % std::size(texts)]);
        benchmark::DoNotOptimize(VisibleRows(filter));
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_FilterTree)->Unit(benchmark::kMillisecond);

}  // namespace
