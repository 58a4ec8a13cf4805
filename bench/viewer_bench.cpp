// SPDX-License-Identifier: MIT
// The viewer over a catalogue of 2,000 entries and a 640 x 480 scene:
// - the Game window's filter: the time from a changed filter text to a
//   filtered tree whose every row is known, as the expanded view needs it.
//   Target: within one frame (16 ms);
// - opening the game: the main window made, its settings restored, the
//   catalogue read and the Game window shown with its kept layout. Target:
//   under 150 ms;
// - the reload of a changed 640 x 480 scene (the sample tower): the parse,
//   the background's load and the redraw that a change on disk runs.
//   Target: under 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "catalogue/Catalogue.h"
#include "formats/HashWriter.h"
#include "viewer/ViewerState.h"
#include "viewer/qt/CatalogueModel.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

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

// One application for every benchmark of the program, on the offscreen
// platform. It is never destroyed: at the program's exit Qt's own globals
// may be gone before a static application, whose destructor then crashes.
QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_viewer";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* const application = new QApplication(argc, argv);
    return *application;
}

// Dialogs that nothing asks for: a benchmark that shows a box fails.
class TNoDialogs final : public tharn::TViewerDialogs {
public:
    bool RunFileDialog(QWidget*, const tharn::FileDialogSetup&, QString&) override { return false; }
    void ShowError(QWidget*, const QString& text) override { failures.append(text); }
    QStringList failures;
};

fs::path BenchFolder(const char* what) {
    return fs::temp_directory_path() / ("tharn-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

void BM_FilterTree(benchmark::State& state) {
    Application();
    const fs::path folder = BenchFolder("viewer");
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

void BM_OpenGameWithSettings(benchmark::State& state) {
    Application();
    const fs::path folder = BenchFolder("game");
    MakeCatalogue(folder);
    const QString hash_file = QString::fromStdString((folder / "game.has").string());
    QSettings settings(QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat);
    TNoDialogs dialogs;
    {
        // A first run leaves the windows' layout in the settings.
        tharn::TViewerState viewer_state;
        tharn::TMainForm main_form(viewer_state, dialogs);
        main_form.UseSettings(&settings);
        main_form.show();
        main_form.OpenFile(hash_file);
        QApplication::processEvents();
        main_form.close();
    }
    for (auto _ : state) {
        tharn::TViewerState viewer_state;
        tharn::TMainForm main_form(viewer_state, dialogs);
        main_form.UseSettings(&settings);
        main_form.show();
        main_form.OpenFile(hash_file);
        QApplication::processEvents();  // the first show's layout
        benchmark::DoNotOptimize(main_form.GameForm());
        state.PauseTiming();
        main_form.close();
        state.ResumeTiming();
    }
    if (!dialogs.failures.isEmpty()) state.SkipWithError(dialogs.failures.front().toStdString().c_str());
    fs::remove_all(folder);
}
BENCHMARK(BM_OpenGameWithSettings)->Unit(benchmark::kMillisecond);

void BM_ReloadScene640x480(benchmark::State& state) {
    Application();
    const fs::path folder = BenchFolder("reload");
    fs::create_directories(folder);
    for (const char* name : {"tower.def", "tower.tt"})
        fs::copy_file(fs::path(THARN_SAMPLES_DIR) / name, folder / name, fs::copy_options::overwrite_existing);
    const QString scene = QString::fromStdString((folder / "tower.def").string());
    TNoDialogs dialogs;
    tharn::TViewerState viewer_state;
    tharn::TMainForm main_form(viewer_state, dialogs);
    main_form.show();
    main_form.OpenFile(scene);
    for (auto _ : state) {
        main_form.OpenFile(scene);  // what the reload of a changed scene runs
        benchmark::DoNotOptimize(main_form.Picture().Data());
    }
    if (!dialogs.failures.isEmpty()) state.SkipWithError(dialogs.failures.front().toStdString().c_str());
    if (main_form.Picture().Width() != 640) state.SkipWithError("the scene is not 640 x 480");
    fs::remove_all(folder);
}
BENCHMARK(BM_ReloadScene640x480)->Unit(benchmark::kMillisecond);

}  // namespace
