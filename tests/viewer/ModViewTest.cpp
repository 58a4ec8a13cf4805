// SPDX-License-Identifier: MIT
// The Game window over a mod: "Open mod..." marks the entries the mod
// changes, previews and scenes show the mod's data, the caption names it,
// and nothing is written; a mod of another version is refused.
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTreeView>

#include "catalogue/GameFixture.h"
#include "mod/ModProblem.h"
#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/CatalogueModel.h"
#include "viewer/qt/GameForm.h"

namespace tharn::test {

namespace {

namespace fs = std::filesystem;

const std::string kScene = "scenefile v5_00\nartbase: \"rooms\\hall\"\n";

// A game with a scene and its background, and a mod whose background is
// larger, made in changed/ against it.
class ModdedGame {
public:
    ModdedGame() {
        fs::create_directory(dir_ / "game");
        WriteGame(HashFile(), {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", "rooms.hag"}},
                  {{"hall.def", 1, ToBytes(kScene)}, {"ART/ROOMS/HALL.TT", 0, EncodeTT(PatternPicture(40, 30, 16, 16))}});
        fs::create_directories(dir_ / "changed" / "GLOBAL" / "ART" / "ROOMS");
        WriteFileBytes(dir_ / "changed" / "GLOBAL" / "ART" / "ROOMS" / "HALL.TT", EncodeTT(PatternPicture(48, 32, 16, 16)));
        const RunResult made = RunProgram("tharn", {"mod", "make", HashFile().string(), (dir_ / "game").string(),
                                                    (dir_ / "changed").string(), "-o", ModFile().toStdString()},
                                          dir_.Path());
        if (made.exit_status != 0) std::abort();
    }
    fs::path HashFile() const { return dir_ / "game" / "game.has"; }
    QString ModFile() const { return QString::fromStdString((dir_ / "big-hall.thmod").string()); }
    // Another version of the game: the background the mod was made against
    // is not there.
    void RewriteGame() {
        WriteGame(HashFile(), {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", "rooms.hag"}},
                  {{"hall.def", 1, ToBytes(kScene)}, {"ART/ROOMS/HALL.TT", 0, EncodeTT(PatternPicture(40, 30, 8, 8))}});
    }

private:
    TempDir dir_;
};

std::map<std::string, Bytes> Files(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
}

}  // namespace

class TModViewTest : public QObject {
    Q_OBJECT

private slots:
    void openModMarksChangedEntriesAndShowsTheirData();
    void aModOfAnotherVersionIsRefusedAndTheGameStays();
    void theModPanelTellsTheModAndClosesIt();
    void aModOpenedAloneAsksForItsGame();
};

void TModViewTest::openModMarksChangedEntriesAndShowsTheirData() {
    ModdedGame game;
    const auto before = Files(game.HashFile().parent_path());
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    windows.Dialogs().Answer(game.ModFile());
    QTest::mouseClick(form.findChild<QPushButton*>("OpenModButton"), Qt::LeftButton);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Dialogs().requests.back().setup.name, QString("ModOpenDialog"));
    QCOMPARE(form.windowTitle(), title + " - modded by " + game.ModFile());
    QCOMPARE(form.ModFile(), game.ModFile());

    auto* tree = form.findChild<QTreeView*>("CatalogueTree");
    auto* filter = static_cast<QSortFilterProxyModel*>(tree->model());
    auto* model = static_cast<TCatalogueModel*>(filter->sourceModel());
    QVERIFY(!model->IndexOfEntry(0).data(TCatalogueModel::kChangedByModRole).toBool());  // hall.def
    QVERIFY(model->IndexOfEntry(1).data(TCatalogueModel::kChangedByModRole).toBool());   // HALL.TT
    QVERIFY(model->IndexOfEntry(1).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model->IndexOfEntry(1).data(Qt::AccessibleDescriptionRole).toString(), QString("Changed by the mod"));
    QVERIFY(!model->IndexOfEntry(0).data(Qt::AccessibleDescriptionRole).isValid());

    // The preview and the scene opened from the game read the mod's picture.
    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 48);
    form.SelectEntry(0);
    emit tree->activated(filter->mapFromSource(model->IndexOfEntry(0)));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Main().Picture().Width(), 48);
    QCOMPARE(Files(game.HashFile().parent_path()), before);
}

void TModViewTest::aModOfAnotherVersionIsRefusedAndTheGameStays() {
    ModdedGame game;
    game.RewriteGame();
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    form.OpenMod(game.ModFile());
    QCOMPARE(windows.Dialogs().errors, QStringList(game.ModFile() + ": ART/ROOMS/HALL.TT: " + kOtherDataReason));
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(!form.Games().Entries()[1].changed_by_mod);
    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 40);

    form.OpenMod(game.ModFile() + ".missing");
    QCOMPARE(windows.Dialogs().errors.size(), 2);
}

void TModViewTest::theModPanelTellsTheModAndClosesIt() {
    ModdedGame game;
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    auto* panel = form.findChild<QWidget*>("ModPanel");
    QVERIFY(panel != nullptr && !panel->isVisibleTo(&form));
    form.OpenMod(game.ModFile());
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QVERIFY(panel->isVisibleTo(&form));
    const QString about = form.findChild<QLabel*>("ModLabel")->text();
    QVERIFY2(about.startsWith("Mod: ") && about.endsWith(" - 1 changed entry"), qPrintable(about));
    QVERIFY(form.findChild<QPlainTextEdit*>("ModEntriesView")->toPlainText().endsWith(":ART/ROOMS/HALL.TT"));
    QCOMPARE(form.findChild<QLabel*>("ModLegendLabel")->text(), QString("Bold rows: entries the mod changes"));
    QVERIFY(form.findChild<QLabel*>("ModLegendLabel")->font().bold());
    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 48);

    QTest::mouseClick(form.findChild<QPushButton*>("CloseModButton"), Qt::LeftButton);
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.ModFile(), QString());
    QVERIFY(!panel->isVisibleTo(&form));
    QVERIFY(!form.Games().Entries()[1].changed_by_mod);
    QCOMPARE(form.Preview().Width(), 40);  // the preview reads the game's own picture again
    // Opened again, the mod is over the game once more.
    form.OpenMod(game.ModFile());
    QVERIFY(form.Games().Entries()[1].changed_by_mod);
    QCOMPARE(form.Preview().Width(), 48);
}

// ScenePeek --mod MOD without a hash file, as a .thmod opened from the
// file manager starts it: Open game's dialog asks for the game, and the mod
// goes over it; a cancelled dialog opens neither.
void TModViewTest::aModOpenedAloneAsksForItsGame() {
    ModdedGame game;
    ViewerWindows windows;
    windows.Dialogs().Cancel();
    windows.Main().OpenModAskingForGame(game.ModFile());
    QCOMPARE(windows.Dialogs().requests.size(), std::size_t{1});
    QCOMPARE(windows.Dialogs().requests.back().setup.name, QString("GameOpenDialog"));
    QVERIFY(windows.Main().GameForm() == nullptr);

    windows.Dialogs().Answer(QString::fromStdString(game.HashFile().string()));
    windows.Main().OpenModAskingForGame(game.ModFile());
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QVERIFY(windows.Main().GameForm() != nullptr);
    TGameForm& form = *windows.Main().GameForm();
    QCOMPARE(form.ModFile(), game.ModFile());
    QVERIFY(form.Games().Entries()[1].changed_by_mod);
    QVERIFY(form.findChild<QWidget*>("ModPanel")->isVisibleTo(&form));
}

int RunModViewTests(int argc, char** argv) {
    TModViewTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "ModViewTest.moc"
