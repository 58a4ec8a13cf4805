// SPDX-License-Identifier: MIT
// The Game window over mods: "Open mod..." marks the entries a mod
// changes, previews and scenes show the mod's data, the caption names it,
// and nothing is written; a mod of another version is refused. Several mods
// are shown at once, an entry two of them change in another colour.
#include <QAccessible>
#include <QLabel>
#include <QListView>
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

// Builds a small game and a mod in a temporary folder, then drives the viewer's windows over them
// and checks captions, entry marks, picture widths and reported errors. ModdedGame prepares the
// files, and both tests open its hash file before the mod. Picture width tells the data apart: 40
// is the game's background, 48 the mod's. RunModViewTests runs the two tests through Qt Test.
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
    // Another mod, named name, of the files given by their paths below the
    // extracted layout.
    QString MakeMod(const std::string& name, const std::vector<std::pair<fs::path, Bytes>>& files) {
        const fs::path changed = dir_ / ("changed-" + name);
        for (const auto& [path, bytes] : files) {
            fs::create_directories((changed / path).parent_path());
            WriteFileBytes(changed / path, bytes);
        }
        const fs::path mod = dir_ / (name + ".thmod");
        const RunResult made = RunProgram("tharn", {"mod", "make", HashFile().string(), (dir_ / "game").string(),
                                                    changed.string(), "-o", mod.string()},
                                          dir_.Path());
        if (made.exit_status != 0) std::abort();
        return QString::fromStdString(mod.string());
    }
    // Another version of the game: the background the mod was made against
    // is not there.
    void RewriteGame() {
        WriteGame(HashFile(), {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", "rooms.hag"}},
                  {{"hall.def", 1, ToBytes(kScene)}, {"ART/ROOMS/HALL.TT", 0, EncodeTT(PatternPicture(40, 30, 8, 8))}});
    }

private:
    TempDir dir_;
};

// Maps each file name directly in the folder to its full contents, so comparing two results
// reveals added, removed and altered files alike. Subfolders are not descended into.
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
    void severalModsAreShownAndAnEntryOfTwoIsColoured();
    void aGameReadAgainKeepsTheModsThatStillFit();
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
    QCOMPARE(form.ModFiles(), QStringList(game.ModFile()));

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
    // The mod was already made in the constructor, so from here it no longer matches the game on
    // disk.
    game.RewriteGame();
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    form.OpenMod(game.ModFile());
    // Comparing the whole list also proves that exactly one error was reported, naming the mod
    // file, the entry and the reason.
    QCOMPARE(windows.Dialogs().errors, QStringList(game.ModFile() + ": ART/ROOMS/HALL.TT: " + kOtherDataReason));
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(!form.Games().Entries()[1].changed_by_mod);
    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 40);

    // A path with no file behind it must add an error of its own; the list still holds the earlier
    // refusal, hence two.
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
    QCOMPARE(form.ModFiles(), QStringList());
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
    QCOMPARE(form.ModFiles(), QStringList({game.ModFile()}));
    QVERIFY(form.Games().Entries()[1].changed_by_mod);
    QVERIFY(form.findChild<QWidget*>("ModPanel")->isVisibleTo(&form));
}

// Three mods: two of the background (the second larger still) and one of
// the scene. Each opened is added; the background, changed by two, shows
// the last one's picture in another colour, and says so to a screen reader.
void TModViewTest::severalModsAreShownAndAnEntryOfTwoIsColoured() {
    ModdedGame game;
    const QString larger = game.MakeMod("larger-hall", {{"GLOBAL/ART/ROOMS/HALL.TT", EncodeTT(PatternPicture(56, 40, 8, 8))}});
    const QString scene = game.MakeMod("hall-scene", {{"ROOMS/hall.def", ToBytes(kScene + "scene: hall\n")}});
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    for (const QString& mod : {game.ModFile(), larger, scene}) {
        windows.Dialogs().Answer(mod);
        QTest::mouseClick(form.findChild<QPushButton*>("OpenModButton"), Qt::LeftButton);
    }
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(form.ModFiles(), QStringList({game.ModFile(), larger, scene}));
    QCOMPARE(form.windowTitle(), title + " - modded by " + game.ModFile() + ", " + larger + ", " + scene);
    QCOMPARE(form.findChild<QListView*>("ModList")->model()->rowCount(), 3);

    auto* tree = form.findChild<QTreeView*>("CatalogueTree");
    auto* model = static_cast<TCatalogueModel*>(static_cast<QSortFilterProxyModel*>(tree->model())->sourceModel());
    const QModelIndex background = model->IndexOfEntry(1);
    const QModelIndex hall = model->IndexOfEntry(0);
    QVERIFY(background.data(TCatalogueModel::kSharedByModsRole).toBool());
    QCOMPARE(background.data(Qt::ForegroundRole).value<QBrush>().color(), TCatalogueModel::SharedColour());
    QVERIFY(background.data(Qt::FontRole).value<QFont>().bold());
    // Both mods resize the picture, which `tharn mod check` calls a conflict.
    const QString shared_text = "Changed by 2 mods: " + game.ModFile() + ", " + larger + "; shown as " + larger +
                                " changes it; mod check: conflict: the picture's size or layout: changed in " +
                                game.ModFile() + ", changed in " + larger;
    QCOMPARE(background.data(Qt::AccessibleDescriptionRole).toString(), shared_text);
    QCOMPARE(background.data(Qt::ToolTipRole).toString(), shared_text);
    QVERIFY(!hall.data(TCatalogueModel::kSharedByModsRole).toBool());
    QVERIFY(hall.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(hall.data(Qt::AccessibleDescriptionRole).toString(), QString("Changed by the mod"));
    // As a screen reader reads the tree's row.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
    QStringList descriptions;
    for (int child = 0; child < view->childCount(); ++child)
        if (view->child(child)->text(QAccessible::Name) == "HALL.TT") descriptions << view->child(child)->text(QAccessible::Description);
    QCOMPARE(descriptions, QStringList(shared_text));
    // The legend in the rows' colour.
    auto* legend = form.findChild<QLabel*>("SharedLegendLabel");
    QVERIFY(legend->isVisibleTo(&form));
    QCOMPARE(legend->palette().color(QPalette::WindowText), TCatalogueModel::SharedColour());
    QVERIFY(legend->text().startsWith("Coloured rows: entries two or more mods change"));

    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 56);  // the last opened
    emit tree->activated(static_cast<QSortFilterProxyModel*>(tree->model())->mapFromSource(hall));
    QCOMPARE(windows.Main().Picture().Width(), 56);  // the scene of one mod over the background of another

    // The first mod's entries tell who else changes them.
    auto* list = form.findChild<QListView*>("ModList");
    list->setCurrentIndex(list->model()->index(0, 0));
    QVERIFY2(form.findChild<QPlainTextEdit*>("ModEntriesView")->toPlainText().endsWith(
                 ":ART/ROOMS/HALL.TT  (also changed by " + larger + ")"),
             qPrintable(form.findChild<QPlainTextEdit*>("ModEntriesView")->toPlainText()));

    // Closing the larger one shows the first's picture, no longer shared.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::mouseClick(form.findChild<QPushButton*>("CloseModButton"), Qt::LeftButton);
    QCOMPARE(form.ModFiles(), QStringList({game.ModFile(), scene}));
    QCOMPARE(form.windowTitle(), title + " - modded by " + game.ModFile() + ", " + scene);
    QVERIFY(!model->IndexOfEntry(1).data(TCatalogueModel::kSharedByModsRole).toBool());
    QCOMPARE(model->IndexOfEntry(1).data(Qt::AccessibleDescriptionRole).toString(), QString("Changed by the mod"));
    QVERIFY(!legend->isVisibleTo(&form));
    QCOMPARE(form.Preview().Width(), 48);

    QTest::mouseClick(form.findChild<QPushButton*>("CloseAllModsButton"), Qt::LeftButton);
    QCOMPARE(form.ModFiles(), QStringList());
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(!form.findChild<QWidget*>("ModPanel")->isVisibleTo(&form));
    QVERIFY(!form.Games().Entries()[0].changed_by_mod && !form.Games().Entries()[1].changed_by_mod);
    QCOMPARE(form.Preview().Width(), 40);
}

// Another version of the game copied over it while two mods are shown: the
// one made against the old background is taken off, saying why; the other
// stays over the game read again.
void TModViewTest::aGameReadAgainKeepsTheModsThatStillFit() {
    ModdedGame game;
    const QString scene = game.MakeMod("hall-scene", {{"ROOMS/hall.def", ToBytes(kScene + "scene: hall\n")}});
    ViewerWindows windows;
    windows.Main().OpenFile(QString::fromStdString(game.HashFile().string()));
    TGameForm& form = *windows.Main().GameForm();
    const QString title = form.windowTitle();
    form.OpenMod(game.ModFile());
    form.OpenMod(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    form.SelectEntry(1);
    QCOMPARE(form.Preview().Width(), 48);
    game.RewriteGame();
    QTRY_COMPARE(form.ModFiles(), QStringList(scene));
    QCOMPARE(windows.Dialogs().errors, QStringList(game.ModFile() + ": ART/ROOMS/HALL.TT: " + kOtherDataReason));
    QCOMPARE(form.windowTitle(), title + " (reloaded) - modded by " + scene);
    QCOMPARE(form.Preview().Width(), 40);
    QVERIFY(form.Games().Entries()[0].changed_by_mod);
    QVERIFY(!form.Games().Entries()[1].changed_by_mod);
}

int RunModViewTests(int argc, char** argv) {
    TModViewTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "ModViewTest.moc"
