// SPDX-License-Identifier: MIT
// What ScenePeek adds to the described window: opening from the command
// line and by drop, zoom, stepping through scenes, keys and context menu,
// accessible texts, and the Game window over a catalogue.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "catalogue/GameFixture.h"
#include "formats/CODWriter.h"
#include "formats/SSWriter.h"
#include "roundtrip/RoundTrip.h"
#include "scene/DEFExport.h"
#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/CatalogueModel.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn::test {

namespace {

namespace fs = std::filesystem;

// A small background, so that every zoom fits the test screen.
TTPicture SmallBackground() { return PatternPicture(40, 30, 16, 16); }

// There is no scene key, so tests that open this text recognise it by its title or artbase. The
// hotspot lies inside the 40 x 30 background. The exact bytes count too: tests compare them with
// the size column, the text preview and the raw export.
const std::string kSmallScene =
    "scenefile v5_00\n"
    "artbase: \"rooms\\hall\"\n"
    "hotspots {\n"
    "  { 10, 10, 19, 19, name: \"door\", verb: \"use\" }\n"
    "}\n";

// Gives null when the window has no action of that name, so callers check before using it.
QAction* ActionOf(const QWidget& window, const char* name) { return window.findChild<QAction*>(name); }

// A failing QVERIFY2 returns from this helper only: the test is marked as failed, but its function
// goes on with the next statement.
void Trigger(const QWidget& window, const char* name) {
    QAction* action = ActionOf(window, name);
    QVERIFY2(action != nullptr, name);
    action->trigger();
}

// The client area that fits a picture of that size on the test screen.
QSize ExpectedWindow(const QWidget& window, int width, int height) {
    // The largest client area the screen allows: the available area less the window's frame and
    // the menu bar.
    const QSize available = window.screen()->availableGeometry().size() - (window.frameGeometry().size() - window.size()) -
                            QSize(0, TMainForm::kMenuBarHeight);
    // The window is 162 wider and 19 higher than the picture, so 40 x 30 gives 202 x 49 and 320 x
    // 200 gives 482 x 219. Each side is capped on its own when the screen is too small.
    return {std::min(width + 162, available.width()), std::min(height + 19, available.height())};
}

// A game of two archives: a scene in ROOMS whose background lies in a folder
// of GLOBAL, a walk layer, a sprite file and a scene whose background is
// missing.
struct GameFiles {
    // Kept as a member so that tests can compare the pixels they see with the picture that was
    // written.
    TTPicture background = SmallBackground();
    TPalette sprite_palette{};

    void Write(const fs::path& hash_file, bool with_rooms = true) {
        // Colour 1 starts at byte 4 of the palette, and its byte 2 is red. The value 63 is shown
        // as 63 * 4 = 252, which is the 0xFC0000 that the preview test expects.
        sprite_palette[4 + 2] = 63;
        SSContents sprites;
        sprites.Palette = sprite_palette;
        // Three frames of different sizes, 2 x 1, 1 x 3 and 3 x 1, so that the frame label and the
        // preview's size tell which one is shown.
        sprites.Sprites = {{{2, 1, {1, 1}}, {1, 3, {1, 0, 1}}, {3, 1, {0, 1, 0}}}};
        // The order of the entries is part of the fixture, as tests address them by index: 0
        // hall.def, 1 HALL.TT, 2 walk.cod, 3 walker.ss, 4 lost.def. The archives' file names
        // differ in case from the GLOBAL.HAG and ROOMS.HAG that the window shows. Without rooms
        // the second name is empty, and entries 0, 2 and 4 have no archive to be read from.
        WriteGame(hash_file, {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", with_rooms ? "Rooms.HAG" : ""}},
                  {{"hall.def", 1, ToBytes(kSmallScene)},
                   {"ART/ROOMS/HALL.TT", 0, EncodeTT(background)},
                   {"walk.cod", 1, EncodeCOD(2, 1, {0x02, 0x00}).Value()},
                   {"gfx/walker.ss", 0, EncodeSS(sprites).Value()},
                   {"lost.def", 1, ToBytes("scenefile v5_00 artbase: \"nowhere\"")}});
    }
};

// Writes the game into its own folder and opens it in a main window, which brings up the Game
// window. Tests then reach entries by their catalogue index through Select and Activate, whatever
// their place in the tree.
class GameWindows {
public:
    explicit GameWindows(bool with_rooms = true) {
        // The files must be in place before OpenFile reads them.
        files_.Write(dir_ / "game.has", with_rooms);
        windows_.Main().OpenFile(QString::fromStdString((dir_ / "game.has").string()));
    }
    ViewerWindows& Windows() { return windows_; }
    // Dereferences the form without a check, so it may be called only once a game has been opened,
    // as the constructor does.
    TGameForm& Game() { return *windows_.Main().GameForm(); }
    QTreeView* Tree() { return Game().findChild<QTreeView*>("CatalogueTree"); }
    // The view's index of the row that shows the catalogue entry.
    QModelIndex RowOf(std::size_t entry) {
        // The tree shows a filter over the catalogue model, so an entry's index has to be mapped
        // through both. While the filter hides the row, the result is an invalid index.
        auto* filter = static_cast<QSortFilterProxyModel*>(Tree()->model());
        auto* model = static_cast<TCatalogueModel*>(filter->sourceModel());
        return filter->mapFromSource(model->IndexOfEntry(entry));
    }
    void Select(std::size_t entry) { Tree()->setCurrentIndex(RowOf(entry)); }
    void Activate(std::size_t entry) {
        Select(entry);
        // The signal is emitted directly because the click or double click that activates a row
        // depends on the platform's style.
        emit Tree()->activated(RowOf(entry));
    }
    const GameFiles& Files() const { return files_; }
    const fs::path& Folder() const { return dir_.Path(); }

private:
    // Members are destroyed in reverse order: the windows go first and the folder last, so the
    // files are still there for as long as a window may use them.
    TempDir dir_;
    GameFiles files_;
    ViewerWindows windows_;
};

// The names of the rows below parent in the view, in their order.
QStringList RowNames(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList names;
    // Only the direct children are listed, and only by column 0; the default parent gives the
    // top-level rows.
    for (int row = 0; row < model.rowCount(parent); ++row) names.append(model.index(row, 0, parent).data().toString());
    return names;
}

}  // namespace

// QTest runs the private slots one by one in the order of their declaration. Each builds its own
// windows and folders, so none relies on what an earlier one left. A new test needs its
// declaration here, or it is not run. As the class stands in a source file, the moc output is
// included at the end.
class TBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void aFileArgumentOpensASceneOrAGame();
    void aDroppedFileOpensAsTheArgumentDoes();
    void zoomStepsFitTheWindowAndKeepPicturePixels();
    void zoomBeyondTheScreenScrollsAndExportsOneToOne();
    void pageDownAndUpStepThroughTheFolder();
    void keysReachTheirActions();
    void contextMenuOffersTheActionsWithTheirKeys();
    void exportsProposeTheScenesNamesAndWritePNG();
    void parseErrorsOfferTheDiagnosticsAsDetails();
    void errorBoxesOfferTheReasonAsDetails();
    void pictureAndStatusBarSpeakToScreenReaders();
    void treeShowsArchivesFoldersAndEntriesAndFilters();
    void missingArchiveGreysItsEntriesWithTheReason();
    void previewsDrawEachKind();
    void spritePlaybackStepsWithTheTimer();
    void aSceneOpensFromTheArchivesWithItsBackground();
    void catalogueScenesFailWithTheDescribedBoxes();
    void sampleGameBrowsesAndStepsThroughItsScenes();
    void entriesExportAsRawBytesOrPNG();
    void aGameChangedOnDiskIsReadAgain();
    void anArchiveSceneIsSavedOnlyIntoAChosenFile();
};

void TBrowserTest::aFileArgumentOpensASceneOrAGame() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    ViewerWindows windows;
    windows.Main().OpenFile(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Dialogs().requests.size(), 0u);  // no dialog: the argument names the file
    QVERIFY(windows.Main().windowTitle().endsWith("hall.def"));
    // The 320 x 200 picture plus 162 and 19.
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));

    GameWindows game;
    QVERIFY(game.Windows().Main().GameForm() != nullptr);
    QVERIFY(game.Game().isVisible());
    QVERIFY(game.Game().windowTitle().endsWith("game.has"));
    game.Windows().Main().close();  // the game window goes with the main window
    // Closing hides the Game window but does not delete it, so it can still be asked.
    QVERIFY(!game.Game().isVisible());

    ViewerWindows missing;
    missing.Main().OpenFile(folder.PathOf("none.HAS"));
    QCOMPARE(missing.Dialogs().errors.size(), 1);
    // A hash file that cannot be opened is reported as the path, a colon and the reason, unlike a
    // scene's "Could not open ...". The upper-case ending is enough to have it taken for a game.
    QVERIFY(missing.Dialogs().errors[0].startsWith(folder.PathOf("none.HAS") + ": "));
    QVERIFY(missing.Main().GameForm() == nullptr);
}

void TBrowserTest::aDroppedFileOpensAsTheArgumentDoes() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    ViewerWindows windows;
    QVERIFY(windows.Main().acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(scene)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Qt delivers a drop only where the drag was accepted on entering, so the test sends both
    // events in that order and checks the acceptance in between. sendEvent returns after the
    // window has handled the event, which lets the state be read at once.
    QApplication::sendEvent(&windows.Main(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&windows.Main(), &drop);
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("hall"));
    QCOMPARE(windows.Main().Picture().Width(), 320);

    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(scene), QUrl::fromLocalFile(scene)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    // The event starts as not accepted, so the check below fails only if the window itself accepts
    // a drag of two files.
    refused.setAccepted(false);
    QApplication::sendEvent(&windows.Main(), &refused);
    QVERIFY(!refused.isAccepted());
}

void TBrowserTest::zoomStepsFitTheWindowAndKeepPicturePixels() {
    SceneFolder folder;
    folder.WriteBackground("rooms/hall.tt", SmallBackground());
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteScene("hall.def", kSmallScene));
    // 40 + 162 by 30 + 19.
    QCOMPARE(windows.Main().ClientSize(), QSize(202, 49));
    windows.Box("DrawHotspotsCheckBox")->setChecked(true);
    Trigger(windows.Main(), "ZoomInAction");
    Trigger(windows.Main(), "ZoomInAction");
    QCOMPARE(windows.Main().Zoom(), 3);
    // Two steps lead from 1 to 3, and the picture takes 40 * 3 by 30 * 3 pixels. The expected size
    // comes from the helper because this window might not fit a small screen.
    QCOMPARE(windows.Main().ClientSize(), ExpectedWindow(windows.Main(), 120, 90));
    QCOMPARE(windows.Image()->size(), QSize(120, 90));

    // The pointer pass works in picture pixels: the position over the picture
    // divided by the zoom.
    windows.MovePointer(35, 44);
    // 35 / 3 is 11 and 44 / 3 is 14, a point inside the hotspot from (10, 10) to (19, 19).
    QCOMPARE(windows.Main().StatusText(), QString("X: 11, Y: 14 door [use]"));
    windows.MovePointer(-1, 2, Qt::LeftButton);
    // With the button held the pointer may lie left of the picture. The division rounds down: -1 /
    // 3 has to give -1, where plain integer division would give 0 and so a point inside the
    // picture.
    QCOMPARE(windows.Main().StatusText(), QString("X: -1, Y: 0"));

    // Square pixels, never smoothed: each picture pixel is 3 x 3 on screen.
    const QImage shown = windows.Image()->grab().toImage();
    const Raster& picture = windows.Main().Picture();
    QCOMPARE(picture.Width(), 40);  // the picture itself stays 1:1
    // Every second screen pixel is enough: each 3 x 3 block holds at least one even x and one even
    // y, so every picture pixel is compared at least once.
    for (int y = 0; y < 90; y += 2)
        for (int x = 0; x < 120; x += 2)
            QCOMPARE(shown.pixel(x, y) & 0xFFFFFFu, picture.Pixel(x / 3, y / 3));

    Trigger(windows.Main(), "ZoomOutAction");
    QCOMPARE(windows.Main().Zoom(), 2);
    // 40 * 2 + 162 by 30 * 2 + 19.
    QCOMPARE(windows.Main().ClientSize(), QSize(242, 79));
    Trigger(windows.Main(), "ActualSizeAction");
    QCOMPARE(windows.Main().Zoom(), 1);
    QCOMPARE(windows.Main().ClientSize(), QSize(202, 49));
    Trigger(windows.Main(), "ZoomOutAction");
    // Zoom 1 is the lower end, so a further step out changes nothing.
    QCOMPARE(windows.Main().Zoom(), 1);

    // Ctrl + wheel over the picture zooms too.
    QWheelEvent wheel(QPointF(5, 5), windows.Image()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(windows.Image(), &wheel);
    // One notch of a wheel is an angle of 120, so 240 is two steps, from 1 to 3.
    QCOMPARE(windows.Main().Zoom(), 3);
    for (int step = 0; step < 10; ++step) Trigger(windows.Main(), "ZoomInAction");
    // Ten more steps would lead to 13; the zoom stops at 8.
    QCOMPARE(windows.Main().Zoom(), 8);
}

void TBrowserTest::zoomBeyondTheScreenScrollsAndExportsOneToOne() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    ViewerWindows windows;
    windows.Main().OpenFile(scene);
    windows.Main().SetZoom(8);  // 2560 x 1600: larger than any test screen
    // The same bound as in ExpectedWindow. At this zoom both sides reach it, so the window must
    // have exactly this size.
    const QSize available =
        windows.Main().screen()->availableGeometry().size() - (windows.Main().frameGeometry().size() - windows.Main().size()) -
        QSize(0, TMainForm::kMenuBarHeight);
    QCOMPARE(windows.Main().ClientSize(), available);
    auto* horizontal = windows.Image()->findChild<QScrollBar*>("ImageHorizontalScrollBar");
    auto* vertical = windows.Image()->findChild<QScrollBar*>("ImageVerticalScrollBar");
    QVERIFY(horizontal->isVisible() && vertical->isVisible());
    // The scroll bars must not push the status bar out of the window.
    QVERIFY(windows.Find<QStatusBar>("StatusBar")->geometry().bottom() < windows.Main().ClientSize().height());
    horizontal->setValue(800);  // 100 picture pixels
    vertical->setValue(400);
    windows.MovePointer(4, 9);
    // The scroll position is added before dividing by the zoom: (800 + 4) / 8 gives 100 and (400 +
    // 9) / 8 gives 51.
    QCOMPARE(windows.Main().StatusText(), QString("X: 100, Y: 51"));
    // The answer has to be set before the click, because the click runs the dialog and the export
    // before it returns.
    windows.Dialogs().Answer(folder.PathOf("zoomed.bmp"));
    windows.Click("ExportBMPButton");
    const DecodedBmp bmp = DecodeBmpWithQt(folder.Path() / "zoomed.bmp");
    QCOMPARE(bmp.width, 320);
    QCOMPARE(bmp.height, 200);
    windows.Main().SetZoom(1);
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));
    // At zoom 1 the whole picture fits again, and the bars have to go with the need for them.
    QVERIFY(!horizontal->isVisible() && !vertical->isVisible());
}

void TBrowserTest::pageDownAndUpStepThroughTheFolder() {
    SceneFolder folder;
    folder.WriteHall();
    folder.WriteScene("A.def", "scenefile v5_00 scene: a artbase: \"rooms\\hall\"");
    folder.WriteScene("c.DEF", "scenefile v5_00 scene: c artbase: \"rooms\\hall\"");
    // By name this file would follow hall.def, so the first step forward below would open it if
    // the ending were not looked at.
    folder.WriteScene("notes.txt", "scenefile v5_00 scene: notes");
    ViewerWindows windows;
    windows.Main().OpenFile(folder.PathOf("hall.def"));
    windows.Box("DrawRailsCheckBox")->setChecked(true);
    // Reads the state anew at each call, so it gives the scene that is open at that moment.
    const auto scene = [&] { return QString::fromStdString(windows.State().CurrentDEF.scene); };
    // Name order without regard to case: A.def, c.DEF, hall.def.
    Trigger(windows.Main(), "NextSceneAction");  // the end: nothing happens
    QCOMPARE(scene(), QString("hall"));
    Trigger(windows.Main(), "PreviousSceneAction");
    QCOMPARE(scene(), QString("c"));
    QVERIFY(windows.Main().windowTitle().endsWith("c.DEF"));
    Trigger(windows.Main(), "PreviousSceneAction");
    QCOMPARE(scene(), QString("a"));
    Trigger(windows.Main(), "PreviousSceneAction");
    // The first scene is an end as well: stepping does not wrap round to hall.def.
    QCOMPARE(scene(), QString("a"));
    Trigger(windows.Main(), "NextSceneAction");
    QCOMPARE(scene(), QString("c"));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    // The choice of what to draw belongs to the window, not to the scene, and outlives the steps.
    QVERIFY(windows.Box("DrawRailsCheckBox")->isChecked());

    ViewerWindows nothing_open;
    Trigger(nothing_open.Main(), "NextSceneAction");
    // Without an open scene there is no folder to step through, and the title stays the bare
    // program name.
    QCOMPARE(nothing_open.Main().windowTitle(), QString("ScenePeek"));
}

void TBrowserTest::keysReachTheirActions() {
    struct Key {
        const char* action;
        QKeySequence key;
    };
    const Key keys[] = {
        {"OpenSceneAction", QKeySequence(Qt::CTRL | Qt::Key_O)},   {"OpenGameAction", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"ZoomInAction", QKeySequence(Qt::CTRL | Qt::Key_Plus)},   {"ZoomOutAction", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"ActualSizeAction", QKeySequence(Qt::CTRL | Qt::Key_0)},  {"NextSceneAction", QKeySequence(Qt::Key_PageDown)},
        {"PreviousSceneAction", QKeySequence(Qt::Key_PageUp)},     {"ReopenAction", QKeySequence(Qt::Key_F5)},
        {"CloseAction", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    ViewerWindows windows;
    for (const Key& key : keys) {
        QAction* action = ActionOf(windows.Main(), key.action);
        QVERIFY2(action != nullptr, key.action);
        // Tests for containing, not for equality, so an action may have further keys besides the
        // one listed.
        QVERIFY2(action->shortcuts().contains(key.key), key.action);
    }
    // Pressed for real, in the active window.
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    windows.Main().activateWindow();
    // Shortcuts reach only the active window, and the window system may activate it later than the
    // call above returns.
    QVERIFY(QTest::qWaitForWindowActive(&windows.Main()));
    windows.Dialogs().Answer(scene);
    QTest::keyClick(&windows.Main(), Qt::Key_O, Qt::ControlModifier);
    // Exactly one dialog: the key must not trigger the action twice.
    QCOMPARE(windows.Dialogs().requests.size(), 1u);
    QCOMPARE(windows.Dialogs().requests[0].setup.name, QString("DEFOpenDialog"));
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("hall"));
    // F5 reads the file again as it now stands.
    folder.WriteScene("hall.def", std::string(kHallScene).replace(kHallScene.find("scene: hall"), 11, "scene: again"));
    QTest::keyClick(&windows.Main(), Qt::Key_F5);
    // The text on disk was replaced while the scene was open, so the new name can only come from
    // reading the file again.
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("again"));
    QTest::keyClick(&windows.Main(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!windows.Main().isVisible());
}

void TBrowserTest::contextMenuOffersTheActionsWithTheirKeys() {
    ViewerWindows windows;
    QStringList names;
    for (const QAction* action : windows.Main().ContextActions()) names.append(action->objectName());
    // The list is compared in order, which is the order of the menu. CloseAction has a key but is
    // not offered here.
    QCOMPARE(names, QStringList({"OpenSceneAction", "OpenGameAction", "ZoomInAction", "ZoomOutAction",
                                 "ActualSizeAction", "NextSceneAction", "PreviousSceneAction", "ShowGameAction",
                                 "ReopenAction"}));
    for (const QAction* action : windows.Main().ContextActions()) QVERIFY(!action->text().isEmpty());
    // The panel keeps its described controls: nothing new is placed above
    // the free space below "Show DEF content"; the editing box lies in it.
    for (QWidget* control : windows.Find<QWidget>("LeftPanel")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName() == "EditSceneCheckBox") QVERIFY(control->geometry().top() > 312);
        else QVERIFY2(control->geometry().bottom() <= 312, qPrintable(control->objectName()));
    }
}

void TBrowserTest::exportsProposeTheScenesNamesAndWritePNG() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    windows.Dialogs().Answer(folder.PathOf("shot.PNG"));
    windows.Click("ExportBMPButton");
    // A cancelled dialog is recorded as a request all the same, so the name it offered can be
    // checked below.
    windows.Dialogs().Cancel();
    windows.Click("ExportDEFButton");
    QCOMPARE(windows.Dialogs().requests[0].offered_name, folder.PathOf("hall.bmp"));
    QCOMPARE(windows.Dialogs().requests[1].offered_name, folder.PathOf("hall.def"));
    const Bytes png = ReadFileBytes(folder.Path() / "shot.PNG");
    QVERIFY(png.size() > 8);
    // The PNG signature shows that the chosen name's ending decides the format, in upper case too,
    // although the button is the one for BMP. The size check above keeps begin() + 8 within the
    // data.
    QCOMPARE(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    const QImage decoded(QString::fromStdString((folder.Path() / "shot.PNG").string()));
    QCOMPARE(decoded.size(), QSize(320, 200));
    // The mask removes alpha, which QImage::pixel always sets and Raster's 0xRRGGBB values do not
    // have.
    QCOMPARE(decoded.pixel(17, 33) & 0xFFFFFFu, windows.Main().Picture().Pixel(17, 33));
    // A chosen name is offered from then on, also for the next scene.
    windows.Main().OpenFile(folder.PathOf("hall.def"));
    windows.Dialogs().Cancel();
    windows.Click("ExportBMPButton");
    // The third request, index 2. The scene was opened again in between, yet the name chosen for
    // the first export is offered instead of hall.bmp.
    QCOMPARE(windows.Dialogs().requests[2].offered_name, folder.PathOf("shot.PNG"));
}

// The described box texts stay; "Show Details..." tells the system's or the
// reader's reason, and a dropped picture is told apart from a scene.
void TBrowserTest::errorBoxesOfferTheReasonAsDetails() {
    SceneFolder folder;
    // A folder with a scene's ending: the name exists, but it cannot be read as a file.
    fs::create_directories(folder.Path() / "folder.def");
    Bytes cut = EncodeTT(SmallBackground());
    cut.resize(cut.size() - 10);
    // The whole picture is written first, which also creates the rooms folder; then the copy that
    // lacks its last 10 bytes replaces it.
    folder.WriteBackground("rooms/cut.tt", SmallBackground());
    WriteFileBytes(folder.Path() / "rooms" / "cut.tt", cut);
    const QString cut_scene = folder.WriteScene("cut.def", "scenefile v5_00 artbase: \"rooms\\cut\"");
    // A valid picture under a scene's ending, so that the contents and not the name must tell what
    // it is.
    const Bytes picture = EncodeTT(SmallBackground());
    const QString not_def = folder.WriteScene("picture.def", std::string(picture.begin(), picture.end()));
    struct Case {
        QString file;
        QString text;
        const char* details;  // a part of them
    };
    const Case cases[] = {
        {folder.PathOf("folder.def"), "Could not open " + folder.PathOf("folder.def") + ".", "directory"},
        {folder.PathOf("none.def"), "Could not open " + folder.PathOf("none.def") + ".", "No such file"},
        {cut_scene, "Error loading " + QDir::toNativeSeparators(folder.PathOf("rooms/cut.tt")) + ".", "end of file"},
        {not_def, "Error parsing " + not_def + ".", "is a background picture (TT), not a scene"},
    };
    // Each case gets new windows, so its box is the only one and its details are at index 0.
    for (const Case& failure : cases) {
        ViewerWindows windows;
        windows.Open(failure.file);
        QCOMPARE(windows.Dialogs().errors, QStringList({failure.text}));
        // Only a part is compared, without regard to case, because the wording around it may come
        // from the system.
        QVERIFY2(windows.Dialogs().details[0].contains(failure.details, Qt::CaseInsensitive),
                 qPrintable(windows.Dialogs().details[0]));
    }
    // Dropped or given as the argument, a picture opens in the Game
    // window's preview, and one that is cut short says why there.
    folder.WriteBackground("hall.tt", SmallBackground());
    ViewerWindows windows;
    windows.Main().OpenFile(folder.PathOf("hall.tt"));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QVERIFY(windows.Main().GameForm() != nullptr);
    // The picture is shown without a catalogue entry, so the form is asked for the file instead.
    QCOMPARE(windows.Main().GameForm()->ShownFile(), folder.PathOf("hall.tt"));
    QCOMPARE(windows.Main().GameForm()->Preview().Width(), SmallBackground().width);
    const Bytes whole = ReadFileBytes(folder.Path() / "hall.tt");
    // Half of the file is left, so the reading has to fail before the picture is complete.
    WriteFileBytes(folder.Path() / "cut.tt", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    windows.Main().OpenFile(folder.PathOf("cut.tt"));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    // The earlier picture must not stay on show beside the new file's error. No box appears; the
    // reason stands in the frame label.
    QVERIFY(windows.Main().GameForm()->Preview().Empty());
    const QString reason = windows.Main().GameForm()->findChild<QLabel*>("FrameLabel")->text();
    QVERIFY2(reason.contains("incomplete"), qPrintable(reason));
}

void TBrowserTest::parseErrorsOfferTheDiagnosticsAsDetails() {
    SceneFolder folder;
    const QString broken = folder.WriteScene("broken.def", "scenefile v5_00 scene: s rails { (1, 2) } bogus");
    ViewerWindows windows;
    windows.Main().OpenFile(broken);
    QCOMPARE(windows.Dialogs().errors, QStringList({"Error parsing " + broken + "."}));
    // Syntax errors have a fixed box text, and the parser's messages appear only in the details.
    QVERIFY2(!windows.Dialogs().details[0].isEmpty(), "no diagnostics behind Show Details...");
    // 99999999999 does not fit in 32 bits. This failure is reported differently from a syntax
    // error: the box itself starts with the path and a colon.
    const QString too_big = folder.WriteScene("big.def", "scenefile v5_00 frontscale: 99999999999");
    windows.Main().OpenFile(too_big);
    // The same windows are used, so this is the second box, at index 1.
    QCOMPARE(windows.Dialogs().errors.size(), 2);
    QVERIFY2(windows.Dialogs().errors[1].startsWith(too_big + ": "), qPrintable(windows.Dialogs().errors[1]));
}

void TBrowserTest::pictureAndStatusBarSpeakToScreenReaders() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(windows.Image());
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->text(QAccessible::Name), QString("Scene picture"));
    QVERIFY(!picture->text(QAccessible::Description).isEmpty());
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(windows.Find<QStatusBar>("StatusBar"));
    QVERIFY(status != nullptr);
    QCOMPARE(status->text(QAccessible::Name), QString("Status"));
    QVERIFY(!status->text(QAccessible::Description).isEmpty());
    // Over AT-SPI a status bar carries no value: a label inside it, whose
    // name and text are the status text, carries it.
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(windows.Find<QLabel>("StatusLabel"));
    QVERIFY(label != nullptr);
    // The label must be found below the status bar, or a screen reader would not connect the two.
    QCOMPARE(label->parent()->object(), windows.Find<QStatusBar>("StatusBar"));
    QCOMPARE(label->role(), QAccessible::StaticText);
    windows.MovePointer(127, 47);
    // The value is compared after the pointer has moved, which shows that the accessible texts
    // follow the status text instead of keeping an earlier one.
    QCOMPARE(status->text(QAccessible::Value), windows.Main().StatusText());
    QVERIFY(status->text(QAccessible::Value).contains("door"));
    QCOMPARE(label->text(QAccessible::Name), windows.Main().StatusText());
    QVERIFY(!label->state().invisible);
    // Its text interface, which AT-SPI carries, reads the same text.
    QAccessibleTextInterface* text = label->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), windows.Main().StatusText().size());
    QCOMPARE(text->text(0, text->characterCount()), windows.Main().StatusText());
    QCOMPARE(text->text(0, 2), QString("X:"));
    for (QCheckBox* box : windows.Main().findChildren<QCheckBox*>()) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(box);
        // The "&" in a box's text only marks its access key and must not be read out.
        QCOMPARE(shown->text(QAccessible::Name), box->text().remove('&'));
    }

    GameWindows game;
    for (const char* name : {"CatalogueTree", "FilterEdit", "PreviewView", "PlayButton", "PreviousFrameButton",
                             "NextFrameButton", "FrameRateSpinBox"}) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(game.Game().findChild<QWidget*>(name));
        // These controls show little or no text of their own, so a forgotten name would leave them
        // silent. The loop gives the control's name when it fails.
        QVERIFY2(control != nullptr && !control->text(QAccessible::Name).isEmpty(), name);
    }
    // The frame label is read as it is shown.
    game.Select(3);
    auto* frame = game.Game().findChild<QLabel*>("FrameLabel");
    QCOMPARE(frame->text(), QString("Frame 1 of 3, 2 x 1"));
    QCOMPARE(QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name), frame->text());
}

void TBrowserTest::treeShowsArchivesFoldersAndEntriesAndFilters() {
    GameWindows game;
    QAbstractItemModel& model = *game.Tree()->model();
    // The names appear in capitals although the files are called global.hag and Rooms.HAG.
    QCOMPARE(RowNames(model), QStringList({"GLOBAL.HAG", "ROOMS.HAG"}));
    const QModelIndex global = model.index(0, 0);
    QCOMPARE(RowNames(model, global), QStringList({"ART", "gfx"}));
    // Entries keep the catalogue's order: walk.cod stands before lost.def, which sorting by name
    // would reverse.
    QCOMPARE(RowNames(model, model.index(1, 0)), QStringList({"hall.def", "walk.cod", "lost.def"}));
    const QModelIndex hall = model.index(0, 0, model.index(1, 0));
    QCOMPARE(hall.siblingAtColumn(TCatalogueModel::kSizeColumn).data().toString(),
             QString::number(kSmallScene.size()));
    QCOMPARE(hall.siblingAtColumn(TCatalogueModel::kKindColumn).data().toString(), QString("scene"));

    auto* filter = game.Game().findChild<QLineEdit*>("FilterEdit");
    // The filter ignores case and looks at entries inside folders. An archive or a folder stays as
    // long as something below it matches, so gfx remains for walker.ss. Rows change with each
    // filter, which is why the indexes are fetched again from here on instead of using global and
    // hall.
    QTest::keyClicks(filter, "WAL");
    QCOMPARE(RowNames(model), QStringList({"GLOBAL.HAG", "ROOMS.HAG"}));
    QCOMPARE(RowNames(model, model.index(0, 0)), QStringList({"gfx"}));
    QCOMPARE(RowNames(model, model.index(0, 0, model.index(0, 0))), QStringList({"walker.ss"}));
    QCOMPARE(RowNames(model, model.index(1, 0)), QStringList({"walk.cod"}));
    filter->setText("hall.t");
    // "hall.t" matches HALL.TT but not hall.def, so the ROOMS archive has nothing left to show and
    // disappears.
    QCOMPARE(RowNames(model), QStringList({"GLOBAL.HAG"}));
    filter->setText("nothing like it");
    QCOMPARE(model.rowCount(), 0);
    filter->clear();
    // Clearing the filter brings both archives back.
    QCOMPARE(model.rowCount(), 2);
}

void TBrowserTest::missingArchiveGreysItsEntriesWithTheReason() {
    GameWindows game(false);
    const QModelIndex hall = game.RowOf(0);
    // A foreground colour is set only for entries that cannot be read: hall.def lies in the
    // missing ROOMS, while entry 1 lies in GLOBAL and has none.
    QVERIFY(hall.data(Qt::ForegroundRole).isValid());
    QVERIFY(hall.data(Qt::ToolTipRole).toString().contains("ROOMS.HAG"));
    QVERIFY(!game.RowOf(1).data(Qt::ForegroundRole).isValid());
    QVERIFY(hall.parent().data(Qt::ToolTipRole).toString().contains("ROOMS.HAG"));
    game.Select(2);
    // walk.cod shows the very text of hall.def's tool tip, as the reason concerns the archive they
    // share and not the single entry.
    QCOMPARE(game.Game().findChild<QLabel*>("FrameLabel")->text(), hall.data(Qt::ToolTipRole).toString());
    QVERIFY(game.Game().Preview().Empty());
    // A screen reader hears the grey rows' state as their description.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(game.Tree());
    QStringList descriptions;
    // The row is looked for by its name, as its position among the tree's accessible children is
    // not fixed. Exactly one match is expected.
    for (int child = 0; child < tree->childCount(); ++child)
        if (tree->child(child)->text(QAccessible::Name) == "hall.def")
            descriptions.append(tree->child(child)->text(QAccessible::Description));
    QCOMPARE(descriptions.size(), 1);
    QVERIFY2(descriptions[0].startsWith("Missing archive: ") && descriptions[0].contains("ROOMS.HAG"),
             qPrintable(descriptions[0]));
}

void TBrowserTest::previewsDrawEachKind() {
    GameWindows game;
    game.Select(1);  // the TT picture with its palette
    // A reference to the form's own raster: after each Select below it shows the new entry without
    // being fetched again.
    const Raster& preview = game.Game().Preview();
    const TTPicture& background = game.Files().background;
    QCOMPARE(preview.Width(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) QCOMPARE(preview.Pixel(x, y), background.ColorAt(x, y));
    QCOMPARE(game.Game().findChild<QLabel*>("FrameLabel")->text(), QString("40 x 30"));
    const QImage shown = game.Game().findChild<QWidget*>("PreviewView")->grab().toImage();
    // The far corner is compared on the screen as well, which shows that the view draws the
    // picture unscaled from its top left corner.
    QCOMPARE(shown.pixel(39, 29) & 0xFFFFFFu, background.ColorAt(39, 29));

    game.Select(2);  // the walk layer in layerdump's grey
    QCOMPARE(preview.Width(), 2);
    // The layer's two cells are 0x02 and 0x00; the first comes out white and the second black.
    QCOMPARE(preview.Pixel(0, 0), 0xFFFFFFu);
    QCOMPARE(preview.Pixel(1, 0), 0x000000u);
    QVERIFY(!game.Game().findChild<QPushButton*>("PlayButton")->isEnabled());

    game.Select(0);  // a scene shows its text
    auto* text = game.Game().findChild<QPlainTextEdit*>("SceneTextView");
    // isVisibleTo asks only about the widgets up to the form, so the answer does not depend on the
    // form itself being on the screen.
    QVERIFY(text->isVisibleTo(&game.Game()));
    QCOMPARE(text->toPlainText(), QString::fromStdString(kSmallScene));

    game.Select(3);  // the sprite file's first frame
    // The text view has to give way when a picture follows a scene.
    QVERIFY(!text->isVisibleTo(&game.Game()));
    QCOMPARE(preview.Width(), 2);
    QCOMPARE(preview.Height(), 1);
    // Colour 1 of the sprite's own palette, with red 63 * 4 = 0xFC.
    QCOMPARE(preview.Pixel(0, 0), 0xFC0000u);
    QCOMPARE(game.Game().findChild<QLabel*>("FrameLabel")->text(), QString("Frame 1 of 3, 2 x 1"));
}

void TBrowserTest::spritePlaybackStepsWithTheTimer() {
    GameWindows game;
    game.Select(3);
    TGameForm& form = game.Game();
    auto* label = form.findChild<QLabel*>("FrameLabel");
    QCOMPARE(form.findChild<QSpinBox*>("FrameRateSpinBox")->value(), 10);
    // 1000 ms / 10 frames per second.
    QCOMPARE(form.PlaybackTimer()->interval(), 100);
    auto* play = form.findChild<QPushButton*>("PlayButton");
    QVERIFY(play->isEnabled());
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(form.PlaybackTimer()->isActive());
    QCOMPARE(play->text(), QString("&Pause"));
    // Sends the timer's signal at once, so the test neither waits nor depends on the clock. It
    // goes through the meta-object because timeout is a private signal that only QTimer can emit.
    QMetaObject::invokeMethod(form.PlaybackTimer(), "timeout");
    QCOMPARE(form.Frame(), 1u);
    QCOMPARE(label->text(), QString("Frame 2 of 3, 1 x 3"));
    QMetaObject::invokeMethod(form.PlaybackTimer(), "timeout");
    QMetaObject::invokeMethod(form.PlaybackTimer(), "timeout");
    // Two more steps lead from frame 1 to 2 and on to 0.
    QCOMPARE(form.Frame(), 0u);  // round again
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(!form.PlaybackTimer()->isActive());
    QCOMPARE(play->text(), QString("&Play"));

    form.findChild<QSpinBox*>("FrameRateSpinBox")->setValue(4);
    // 1000 ms / 4; a new rate takes effect without a restart of the playback.
    QCOMPARE(form.PlaybackTimer()->interval(), 250);
    // Left and Right step while the preview has the focus.
    form.activateWindow();
    // The view can take the keyboard focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* preview = form.findChild<QWidget*>("PreviewView");
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_Left);
    // Stepping wraps in both directions: Left leads from frame 0 to the last, 2, and Right from
    // there back to 0.
    QCOMPARE(form.Frame(), 2u);
    QTest::keyClick(preview, Qt::Key_Right);
    QCOMPARE(form.Frame(), 0u);
    QTest::mouseClick(form.findChild<QPushButton*>("NextFrameButton"), Qt::LeftButton);
    QCOMPARE(form.Frame(), 1u);
    // Frame 1 is the 1 x 3 one, so the picture has followed the frame number.
    QCOMPARE(form.Preview().Height(), 3);
    // Another entry stops the playback.
    QTest::mouseClick(play, Qt::LeftButton);
    game.Select(1);
    // Otherwise the timer would go on stepping frames of an entry that is no longer shown.
    QVERIFY(!form.PlaybackTimer()->isActive());
}

void TBrowserTest::aSceneOpensFromTheArchivesWithItsBackground() {
    GameWindows game;
    ViewerWindows& windows = game.Windows();
    game.Activate(0);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def"));
    QCOMPARE(windows.Main().Picture().Width(), 40);
    // The scene lies in ROOMS and names "rooms\hall"; its background is ART/ROOMS/HALL.TT in
    // GLOBAL. Matching pixels show that the search crosses archives and ignores the case and the
    // leading folder.
    QCOMPARE(windows.Main().Picture().Pixel(5, 25), game.Files().background.ColorAt(5, 25));
    QCOMPARE(windows.Main().ClientSize(), QSize(202, 49));
    // Export DEF asks for a name, proposing the scene's, never the archive.
    windows.Dialogs().Cancel();
    windows.Click("ExportDEFButton");
    QCOMPARE(windows.Dialogs().requests.back().offered_name, QString("hall.def"));
    // Enter opens too; Page Down goes on in the catalogue's order.
    game.Select(0);
    QTest::keyClick(game.Tree(), Qt::Key_Return);
    // The artbase is compared because this scene's text has no scene key.
    QCOMPARE(windows.State().CurrentDEF.artbase, std::string("rooms\\hall"));
    // From entry 0 the next scene is entry 4, as the step passes over the picture, the walk layer
    // and the sprite file in between.
    Trigger(windows.Main(), "NextSceneAction");
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:lost.def"));
    // A missing background does not keep the scene from opening: the title changes and one box
    // names the picture.
    QCOMPARE(windows.Dialogs().errors, QStringList({"Could not open nowhere.tt."}));
    Trigger(windows.Main(), "NextSceneAction");
    // lost.def is the last scene, so the step has nowhere to go.
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:lost.def"));
    Trigger(windows.Main(), "PreviousSceneAction");
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def"));
    // The selection in the Game window follows the steps made in the main window.
    QCOMPARE(game.Game().ShownEntry(), std::optional<std::size_t>(0));
}

void TBrowserTest::anArchiveSceneIsSavedOnlyIntoAChosenFile() {
    GameWindows game;
    ViewerWindows& windows = game.Windows();
    game.Activate(0);
    // Read before any change, to compare with the archive after saving.
    const Bytes archive = ReadFileBytes(game.Folder() / "Rooms.HAG");
    windows.Main().SetEditMode(true);
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    // Moves the hotspot by one pixel right and two down, so x1 goes from 10 to 11. The star in the
    // title marks the unsaved change.
    windows.Main().Editor().Nudge(1, 2);
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def *"));
    // Ctrl+S asks for a file, proposing the scene's name.
    windows.Dialogs().Cancel();
    Trigger(windows.Main(), "SaveAction");
    QCOMPARE(windows.Dialogs().requests.back().setup.name, QString("DEFSaveDialog"));
    QCOMPARE(windows.Dialogs().requests.back().offered_name, QString("hall.def"));
    // Cancelling the dialog saves nothing and must leave the change marked as unsaved.
    QVERIFY(windows.Main().HasUnsavedChanges());
    const fs::path saved = game.Folder() / "saved.def";
    windows.Dialogs().Answer(QString::fromStdString(saved.string()));
    Trigger(windows.Main(), "SaveAction");
    std::vector<std::string> lines;
    ExportDEF(windows.State().CurrentDEF, lines);
    // The file has to hold the very text that ExportDEF gives for the scene in memory, the moved
    // hotspot included.
    QCOMPARE(ReadFileBytes(saved), ToBytes(DEFFileText(lines)));
    QCOMPARE(windows.State().CurrentDEF.hotspots[0].x1, 11);
    // Saving has written only the chosen file.
    QCOMPARE(ReadFileBytes(game.Folder() / "Rooms.HAG"), archive);
    // The scene is the chosen file from now on; the archive's opens as before.
    QVERIFY2(windows.Main().windowTitle().endsWith("saved.def"), qPrintable(windows.Main().windowTitle()));
    QVERIFY(!windows.Main().windowTitle().contains("ROOMS.HAG"));
    // The change was saved, so opening the archive's scene asks nothing and brings back the text
    // as it was before the nudge.
    game.Activate(0);
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def"));
    // Stepping on with changes asks first; Cancel stays.
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    windows.Main().Editor().Nudge(1, 0);
    // As with the file dialogs, the answer is set first, because the step asks its question before
    // it returns.
    windows.Dialogs().AnswerUnsaved(UnsavedChoice::kCancel);
    Trigger(windows.Main(), "NextSceneAction");
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def *"));
    // After Cancel both windows have to agree: the scene keeps its star, and the Game window still
    // shows entry 0, not the scene that was to follow.
    QCOMPARE(game.Game().ShownEntry(), std::optional<std::size_t>(0));
    windows.Dialogs().AnswerUnsaved(UnsavedChoice::kDiscard);
    Trigger(windows.Main(), "NextSceneAction");
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:lost.def"));
    QVERIFY(!windows.Dialogs().unanswered);
}

void TBrowserTest::catalogueScenesFailWithTheDescribedBoxes() {
    GameWindows missing_background;
    missing_background.Activate(4);
    QCOMPARE(missing_background.Windows().Dialogs().errors, QStringList({"Could not open nowhere.tt."}));
    // The scene itself could be read, so it is open despite the box.
    QCOMPARE(missing_background.Windows().Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:lost.def"));

    GameWindows missing_archive(false);
    missing_archive.Activate(0);
    QCOMPARE(missing_archive.Windows().Dialogs().errors, QStringList({"Could not open ROOMS.HAG:hall.def."}));
    QVERIFY(missing_archive.Windows().Dialogs().details[0].contains("ROOMS.HAG"));
    // Here the scene's own archive is missing, so nothing is opened and the title stays bare. The
    // other failure above leaves a scene on show.
    QCOMPARE(missing_archive.Windows().Main().windowTitle(), QString("ScenePeek"));
}

void TBrowserTest::sampleGameBrowsesAndStepsThroughItsScenes() {
    ViewerWindows windows;
    windows.Main().OpenFile(QString(THARN_SOURCE_DIR "/samples/tharn.has"));
    QVERIFY(windows.Main().GameForm() != nullptr);
    const Catalogue& catalogue = windows.Main().GameForm()->Games();
    // The entry is looked up by name, so the test does not depend on its place in the sample
    // catalogue.
    const std::optional<std::size_t> tower = catalogue.Find("tower.def");
    QVERIFY(tower.has_value());
    windows.Main().OpenCatalogueScene(*tower);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:tower.def"));
    QCOMPARE(windows.Main().Picture().Width(), 640);
    QCOMPARE(windows.Main().Picture().Height(), 480);
    Trigger(windows.Main(), "PreviousSceneAction");
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def"));
    QCOMPARE(windows.Main().Picture().Width(), 320);

    // The same two scenes as loose files: here the step follows the folder's names instead of the
    // catalogue, and leads from hall.def to tower.def.
    ViewerWindows files;
    files.Main().OpenFile(QString(THARN_SOURCE_DIR "/samples/hall.def"));
    Trigger(files.Main(), "NextSceneAction");
    QCOMPARE(files.State().CurrentDEF.scene, std::string("tower"));
    QCOMPARE(files.Main().Picture().Width(), 640);
    // A 640 x 480 picture may not fit the test screen, so the expected size is worked out with the
    // cap.
    QCOMPARE(files.Main().ClientSize(), ExpectedWindow(files.Main(), 640, 480));
}

void TBrowserTest::entriesExportAsRawBytesOrPNG() {
    GameWindows game;
    TempDir out;
    ViewerWindows& windows = game.Windows();
    game.Select(0);
    windows.Dialogs().Answer(QString::fromStdString((out / "hall copy.def").string()));
    game.Game().ExportSelectedRaw();
    QCOMPARE(windows.Dialogs().requests.back().setup.name, QString("RawSaveDialog"));
    QCOMPARE(windows.Dialogs().requests.back().offered_name, QString("hall.def"));
    // Raw export neither decodes nor rewrites the entry.
    QCOMPARE(ReadFileBytes(out / "hall copy.def"), ToBytes(kSmallScene));

    // A picture as tharn export writes it, which tharn import brings back
    // byte for byte: the indexed PNG and its manifest, a sprite file's
    // frames and their manifest.
    struct PictureCase {
        // The entry to export, the file name given as the answer, the name the dialog should
        // offer, the manifest that should appear, the file the import makes from it, and the
        // pictures that should be written.
        std::size_t entry;
        const char* png;
        const char* offered;
        const char* manifest;
        const char* imported;
        std::vector<const char*> pngs;
    };
    // The offer follows the entry (HALL.TT gives HALL.png), but the written files follow the
    // answer: hall.png brings hall.json, and importing that makes hall.TT. For the sprite file the
    // answer walker.png is only a pattern, from which one numbered picture per frame is made.
    const PictureCase pictures[] = {
        {1, "hall.png", "HALL.png", "hall.json", "hall.TT", {"hall.png"}},
        {2, "walk.png", "walk.png", "walk.json", "walk.cod", {"walk.png"}},
        {3, "walker.png", "walker.png", "walker.json", "walker.ss", {"walker_0.png", "walker_1.png", "walker_2.png"}},
    };
    for (const PictureCase& picture : pictures) {
        game.Select(picture.entry);
        windows.Dialogs().Answer(QString::fromStdString((out / picture.png).string()));
        game.Game().ExportSelectedPNG();
        QCOMPARE(windows.Dialogs().requests.back().offered_name, QString(picture.offered));
        QCOMPARE(windows.Dialogs().errors, QStringList());
        for (const char* name : picture.pngs) QVERIFY2(fs::exists(out / name), name);
        // A new folder for each import, so that the file compared below can only come from this
        // round.
        TempDir back;
        const ImportOutcome imported = ImportManifest((out / picture.manifest).string(), ImportOptions{back.Path().string()});
        QVERIFY2(!imported.failure, imported.failure ? imported.failure->Message().c_str() : "");
        Result<std::unique_ptr<Input>> entry = game.Game().Games().OpenEntry(picture.entry);
        QVERIFY(entry.Ok());
        // The import has to give back the entry's bytes exactly as they lie in the archive.
        QCOMPARE(ReadFileBytes(back / picture.imported), entry.Value()->ReadAll());
    }
    const QImage png(QString::fromStdString((out / "hall.png").string()));
    QCOMPARE(png.size(), QSize(40, 30));
    // The picture keeps its colour indexes and is not turned into true colour; the import needs
    // them to restore the same bytes.
    QCOMPARE(png.format(), QImage::Format_Indexed8);
    // Never into an archive: the archives are inputs of this run.
    const fs::path archive = fs::path(game.Game().Games().HashFile()).parent_path() / "global.hag";
    const Bytes archive_bytes = ReadFileBytes(archive);
    windows.Dialogs().Answer(QString::fromStdString(archive.string()));
    // The sprite file is still selected from the loop's last round.
    game.Game().ExportSelectedRaw();
    // No box came up before this one. The export is refused with a message that starts with the
    // path, and the archive keeps its bytes.
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    QVERIFY2(windows.Dialogs().errors[0].startsWith(QString::fromStdString(archive.string())),
             qPrintable(windows.Dialogs().errors[0]));
    QCOMPARE(ReadFileBytes(archive), archive_bytes);
}

void TBrowserTest::aGameChangedOnDiskIsReadAgain() {
    GameWindows game;
    game.Select(1);
    QCOMPARE(game.Game().Preview().Width(), 40);
    const QString title = game.Game().windowTitle();
    // Writes a smaller game over the open one. HALL.TT is still entry 1, but its picture is now 48
    // wide instead of 40, which tells the new reading from the old.
    WriteGame(game.Folder() / "game.has", {{0, "GLOBAL.000", "global.hag"}, {1, "ROOMS.001", "Rooms.HAG"}},
              {{"hall.def", 1, ToBytes(kSmallScene)}, {"ART/ROOMS/HALL.TT", 0, EncodeTT(PatternPicture(48, 32, 16, 16))}});
    // The window notices the change through the event loop, so the check is repeated while events
    // are handled, until it holds or the time runs out.
    QTRY_COMPARE(game.Game().Preview().Width(), 48);
    QCOMPARE(game.Game().windowTitle(), title + " (reloaded)");
    QCOMPARE(game.Game().Games().Entries().size(), 2u);
    QCOMPARE(game.Windows().Dialogs().errors, QStringList());
}

// Returns what qExec gives: 0 when all tests pass. The tests create widgets, so the caller must
// have set up a QApplication before.
int RunBrowserTests(int argc, char** argv) {
    TBrowserTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "BrowserTest.moc"
