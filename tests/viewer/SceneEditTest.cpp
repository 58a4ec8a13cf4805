// SPDX-License-Identifier: MIT
// Editing in the real main window under the offscreen platform: the edit
// mode, selection, drags by the pointer, keys, undo and redo, the property
// dialogs, the unsaved-changes question and saving.
#include <QAction>
#include <QTest>
#include <QUndoStack>

#include "render/RasterPoints.h"
#include "render/SelectionOverlay.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "support/SceneFixtures.h"
#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn::test {

namespace {

namespace fs = std::filesystem;

// The tests look up single pixels by these exact colours. A selected hotspot's outline is orange
// and an unselected one's is red, so the pixel at (105, 40) turns from orange to red when hotspot
// 0 loses the selection.
constexpr TColorRGB kSelectionOrange = 0xFF8000;
constexpr TColorRGB kHotspotRed = 0xFF0000;

// Carries over the four edges alone, so a comparison of two such values ignores the name, feet and
// other fields. Tests that must prove those fields unchanged compare them separately or compare
// the whole hotspot.
THotspot EdgesOf(const THotspot& hotspot) { return test::HotspotRectangle(hotspot.x1, hotspot.y1, hotspot.x2, hotspot.y2); }

// Window shortcuts reach an active window only.
void Activate(QWidget& window) {
    window.activateWindow();
    // QVERIFY returns from this function, not from its caller. When the window does not become
    // active the test is marked failed, yet its remaining lines still run.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The hall scene (ViewerFixtures.h) open in the window with edit mode on.
// Hotspot 0 is (100, 40)-(130, 50) with feet at (115, 150); hotspot 1,
// (125, 45)-(140, 60), lies over it; hotspot 2 is (0, 0)-(9, 9).
class EditWindows {
public:
    // The order matters: the file must exist before it is opened, and the window is activated last
    // so that the shortcuts sent by Key() find it active. Both boxes are set after the scene is
    // open, so every test that uses this class starts with hotspots drawn, edit mode on and the
    // undo stack still without a step.
    EditWindows() {
        hall_ = folder_.WriteHall();
        windows_.Main().OpenFile(hall_);
        windows_.Box("DrawHotspotsCheckBox")->setChecked(true);
        windows_.Box("EditSceneCheckBox")->setChecked(true);
        Activate(windows_.Main());
    }

    ViewerWindows& Windows() { return windows_; }
    TMainForm& Main() { return windows_.Main(); }
    TFakeDialogs& Dialogs() { return windows_.Dialogs(); }
    // The live model, not a copy. A test that needs an earlier state must copy it before the next
    // edit, as undo and redo write to the same object.
    TDEF& Scene() { return windows_.State().CurrentDEF; }
    const SceneFolder& Folder() const { return folder_; }
    const QString& Hall() const { return hall_; }
    const SceneSelection& Selection() { return Main().Editor().Selection(); }
    QUndoStack& Undo() { return Main().Editor().UndoStack(); }

    void Press(int x, int y) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    // In a release event Qt reports the buttons still held after it, so the left button is named
    // as the cause but is absent from the held set. In a press it is in both.
    void Release(int x, int y) { Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    // Sends the double-click event alone, without the press and release that a real mouse sends
    // before it. The editor must therefore select and open from this one event.
    void DoubleClick(int x, int y) { Send(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton); }
    void Click(int x, int y) {
        // The pointer is moved first with no button held, so the hover state belongs to (x, y)
        // before the press. It also stays there afterwards, which matters to keys such as Insert
        // that work at the pointer.
        windows_.MovePointer(x, y);
        Press(x, y);
        Release(x, y);
    }
    // Press, a few moves on the way, release: as a hand drags.
    void Drag(int from_x, int from_y, int to_x, int to_y) {
        windows_.MovePointer(from_x, from_y);
        Press(from_x, from_y);
        // Integer division cuts the steps on the way, but the third is always exact, since d * 3 /
        // 3 is d. From (20, 180) to (25, 175) the moves go to (21, 179), (23, 177) and (25, 175),
        // so the release comes where the last move ended.
        for (int step = 1; step <= 3; ++step)
            windows_.MovePointer(from_x + (to_x - from_x) * step / 3, from_y + (to_y - from_y) * step / 3,
                                 Qt::LeftButton);
        Release(to_x, to_y);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the main window, not to the picture widget that gets the mouse events, as the
        // shortcuts belong to the window.
        QTest::keyClick(&windows_.Main(), key, modifiers);
    }
    void Trigger(const char* action) {
        // Finds the action by its object name at any depth below the window. The check ends the
        // function before the trigger when there is no such action, and puts the name in the
        // failure message.
        QAction* found = windows_.Main().findChild<QAction*>(action);
        QVERIFY2(found != nullptr, action);
        found->trigger();
    }

private:
    // Delivers the event straight to the picture widget, with (x, y) as its local position and the
    // global one derived from it. sendEvent returns after the widget has handled the event, so a
    // test can check the model on the next line. No modifier is ever set, so Shift or Ctrl with
    // the mouse cannot be simulated through this.
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF position(x, y);
        QMouseEvent event(type, position, windows_.Image()->mapToGlobal(position), button, held, Qt::NoModifier);
        QApplication::sendEvent(windows_.Image(), &event);
    }

    // Members are destroyed in reverse order, so the window goes before the folder that its scene
    // was opened from. Keep the folder declared first.
    SceneFolder folder_;
    QString hall_;
    ViewerWindows windows_;
};

const SceneSelection kNothing{};
// The index is a position in the current list, not a lasting identity: once hotspot 1 is deleted,
// the former hotspot 2 answers to number 1.
SceneSelection HotspotNumber(std::size_t index) { return {SceneSelection::Kind::kHotspot, index}; }
SceneSelection RailPointNumber(std::size_t index) { return {SceneSelection::Kind::kRailPoint, index}; }

// Goes through raw bytes, so line ends and character codes above 127 are compared as they stand on
// disk. The search for "\r\n" in the save test depends on that.
std::string ReadFileText(const fs::path& path) {
    const Bytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool SamePixels(const Raster& a, const Raster& b) {
    // The sizes are compared first because the loops take their bounds from a alone; with a
    // smaller b they would read pixels it does not have.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Builds the expected file from the program's own exporter. Equality with it shows that a save
// wrote this whole model; the literal lines searched for in some tests pin down the format itself.
std::string SavedText(const TDEF& def) {
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    return DEFFileText(lines);
}

}  // namespace

// Qt Test runs each private slot as one test. A test that needs a window builds its own folder and
// window, so nothing carries over from one to the next and they can run singly. Most of them send
// mouse and key events through EditWindows and then check the model, the undo stack, pixels of the
// picture or the files written. Expected numbers follow from the three hotspots listed at
// EditWindows and the rail points (20, 180), (150, 170) and (300, 185).
class TSceneEditTest : public QObject {
    Q_OBJECT

private slots:
    void editModeIsOffAtStartAndOffLeavesTheViewerAsItWas();
    void editModeFollowsTheKeyTheBoxAndTheMenuAction();
    void clickSelectsTheTopHotspotAndClicksAgainCycle();
    void dragMovesAHotspotAsOneUndoStep();
    // Qt Test pairs this with the slot of the same name without _data: it fills the table, then
    // the test runs once for each row.
    void eachHandleResizes_data();
    void eachHandleResizes();
    void dragAcrossTheOppositeEdgeKeepsTheRectangleNormalised();
    void feetAndRailPointsAreDragged();
    void arrowsMoveByOneAndShiftByTen();
    void insertAndDeleteHotspotsAndRailPoints();
    void undoAndRedoWalkTheWholeChain();
    void propertyDialogOffersEveryKeyAndChecksTheValues();
    void sceneFieldsAndDepthsAreEditedFromTheMenu();
    void contentWindowAndStatusFollowEveryChange();
    void captionMarksUnsavedChanges();
    void ctrlSWritesTheExactFileAndAnUntouchedSceneAsExportDEF();
    void saveAsAsksForANameAndSavesThere();
    void unsavedChangesAskBeforeClose();
    void unsavedChangesAskBeforeOpenAndPageDown();
    void roundTripGivesTheEditedModelAndAClean_check();
    void exportsCarryNoSelectionOrHandles();
    void aSceneChangedOnDiskIsReadAgain();
};

void TSceneEditTest::editModeIsOffAtStartAndOffLeavesTheViewerAsItWas() {
    SceneFolder folder;
    ViewerWindows windows;
    QVERIFY(!windows.Main().EditMode());
    QVERIFY(!windows.Box("EditSceneCheckBox")->isChecked());
    windows.Main().OpenFile(folder.WriteHall());
    Activate(windows.Main());
    windows.Box("DrawHotspotsCheckBox")->setChecked(true);
    windows.Box("DrawRailsCheckBox")->setChecked(true);
    // The picture and the status text depend on where the pointer is, so the reference is taken at
    // (127, 47) and the pointer is brought back there before the comparison.
    windows.MovePointer(127, 47);
    const Raster described = windows.Main().Picture();
    const QString status = windows.Main().StatusText();
    // Edit keys and pointer presses do nothing while edit mode is off.
    const TDEF before = windows.State().CurrentDEF;
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return})
        QTest::keyClick(&windows.Main(), key);
    // This one event object is sent twice: first with edit mode off, where it must do nothing, and
    // later with it on, where it must select. The different outcome is then due to the mode alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(127, 47), QPointF(127, 47), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(windows.Image(), &press);
    windows.MovePointer(150, 70, Qt::LeftButton);
    windows.MovePointer(127, 47);
    QCOMPARE(windows.State().CurrentDEF, before);
    // Without this, two empty pictures of equal size would pass the pixel comparison that follows.
    QVERIFY(windows.Main().Picture().Data() != nullptr);
    QVERIFY(SamePixels(windows.Main().Picture(), described));
    QCOMPARE(windows.Main().StatusText(), status);
    QVERIFY(windows.Dialogs().sheets.empty());

    // On, a selection draws its handles; off again, the picture is the described one.
    QTest::keyClick(&windows.Main(), Qt::Key_E);
    QVERIFY(windows.Main().EditMode());
    QApplication::sendEvent(windows.Image(), &press);
    QVERIFY(PixelsOf(windows.Main().Picture(), kSelectionOrange).size() > 0);
    // No release followed the press, so edit mode is switched off here with the press still open,
    // and the selection marks must vanish all the same.
    QTest::keyClick(&windows.Main(), Qt::Key_E);
    QVERIFY(!windows.Main().EditMode());
    QVERIFY(SamePixels(windows.Main().Picture(), described));
}

// Edit mode has three controls: the box, the E key and the menu action. The fixture turned it on
// by the box; here the action turns it off and the key turns it on again, and after each change
// the other controls must show the same state.
void TSceneEditTest::editModeFollowsTheKeyTheBoxAndTheMenuAction() {
    EditWindows edit;
    QVERIFY(edit.Main().EditMode());
    QAction* mode = edit.Main().findChild<QAction*>("EditModeAction");
    QVERIFY(mode->isChecked());
    mode->trigger();
    QVERIFY(!edit.Main().EditMode());
    QVERIFY(!edit.Windows().Box("EditSceneCheckBox")->isChecked());
    edit.Key(Qt::Key_E);
    QVERIFY(edit.Main().EditMode());
    QVERIFY(edit.Windows().Box("EditSceneCheckBox")->isChecked());
    QVERIFY(mode->isChecked());
    QVERIFY(edit.Main().EditActions().contains(mode));
    QCOMPARE(edit.Windows().Box("EditSceneCheckBox")->text(), QString("Edit scene"));
}

void TSceneEditTest::clickSelectsTheTopHotspotAndClicksAgainCycle() {
    EditWindows edit;
    // The first click takes hotspot 1 because it lies on top. A further click at the same point
    // goes to the one below, and after the lowest it starts again at the top: 1, 0, 1.
    edit.Click(127, 49);  // in hotspots 0 and 1, clear of their handles
    QCOMPARE(edit.Selection(), HotspotNumber(1));
    edit.Click(127, 49);
    QCOMPARE(edit.Selection(), HotspotNumber(0));
    edit.Click(127, 49);
    QCOMPARE(edit.Selection(), HotspotNumber(1));
    // This point is in hotspot 0 alone, as hotspot 1 starts at x = 125, so there is nothing to
    // cycle through.
    edit.Click(105, 42);
    QCOMPARE(edit.Selection(), HotspotNumber(0));
    // The selection is drawn with its handles: the top-left one's white fill.
    QCOMPARE(edit.Main().Picture().Pixel(100, 40), 0xFFFFFFu);
    // A point on the top edge between the handles at x = 100 and x = 115, so it shows the colour
    // of the outline and not of a handle.
    QCOMPARE(edit.Main().Picture().Pixel(105, 40), kSelectionOrange);
    edit.Key(Qt::Key_Escape);
    QCOMPARE(edit.Selection(), kNothing);
    QCOMPARE(edit.Main().Picture().Pixel(105, 40), kHotspotRed);
    // No hotspot covers (200, 100). Selecting, cycling and clearing the selection leave the undo
    // stack empty, since none of them changes the scene.
    edit.Click(200, 100);
    QCOMPARE(edit.Selection(), kNothing);
    QCOMPARE(edit.Undo().count(), 0);
}

void TSceneEditTest::dragMovesAHotspotAsOneUndoStep() {
    EditWindows edit;
    const THotspot before = edit.Scene().hotspots[1];
    edit.Windows().MovePointer(135, 55);
    // Nothing is selected yet: the same press selects hotspot 1 and starts to drag it. The point
    // lies right of x = 130, where hotspot 0 ends.
    edit.Press(135, 55);
    edit.Windows().MovePointer(140, 57, Qt::LeftButton);
    // The model changes during the drag, before the release. The pointer went from (135, 55) to
    // (140, 57), so all edges move by (5, 2): 125 + 5, 45 + 2, 140 + 5, 60 + 2.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[1]), test::HotspotRectangle(130, 47, 145, 62));
    QCOMPARE(edit.Main().StatusText(), QString("x1: 130, y1: 47, x2: 145, y2: 62"));
    edit.Windows().MovePointer(145, 60, Qt::LeftButton);
    edit.Release(145, 60);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[1]), test::HotspotRectangle(135, 50, 150, 65));
    QCOMPARE(edit.Scene().hotspots[1].name, before.name);
    // Two moves changed the model, but the drag counts as one step, so one Ctrl+Z below brings
    // back the place it started from.
    QCOMPARE(edit.Undo().count(), 1);
    // The picture shows it at its new place, selected.
    QCOMPARE(edit.Main().Picture().Pixel(138, 50), kSelectionOrange);
    QCOMPARE(edit.Main().Picture().Pixel(150, 53), kSelectionOrange);
    QVERIFY(edit.Main().Picture().Pixel(125, 55) != kHotspotRed);  // the old left edge is gone
    // After the release the status is the pointer pass's again.
    QVERIFY(edit.Main().StatusText().startsWith("X: 145, Y: 60 caf"));

    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    // Compares the whole hotspot, so undo must restore every field and not the edges alone. The
    // selection stays on it as well.
    QCOMPARE(edit.Scene().hotspots[1], before);
    QCOMPARE(edit.Main().Picture().Pixel(128, 45), kSelectionOrange);
    QCOMPARE(edit.Selection(), HotspotNumber(1));
}

void TSceneEditTest::eachHandleResizes_data() {
    QTest::addColumn<QPoint>("handle");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");  // x1, y1, x2, y2 as left, top, right, bottom
    // Hotspot 2, (0, 0)-(9, 9), is out of the others' way; its handles'
    // middles are its corners and (4, 0), (9, 4), (4, 9), (0, 4).
    auto row = [](const char* name, QPoint handle, QPoint to, QRect expected) {
        QTest::newRow(name) << handle << to << expected;
    };
    // A QRect made from two corner points returns the same values from right() and bottom().
    // Making it from a width and height would need x2 - x1 + 1, as the edges are inclusive.
    const auto edges = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    // The edge moves by the pointer's offset and does not jump to the pointer: the press is one
    // pixel off the corner, and (1, 1) to (4, 3) adds (3, 2) to (0, 0).
    row("top left", {1, 1}, {4, 3}, edges(3, 2, 9, 9));
    // A handle in the middle of a side moves that side alone. The pointer goes 16 to the right and
    // 2 down, and just y1 changes, from 0 to 2.
    row("top", {4, 1}, {20, 3}, edges(0, 2, 9, 9));
    row("top right", {9, 1}, {30, 3}, edges(0, 2, 30, 9));
    // The press at x = 10 lies one pixel outside the rectangle, so a handle must be found beyond
    // the edge it sits on. The offset of 21 gives x2 = 9 + 21 = 30.
    row("right", {10, 4}, {31, 30}, edges(0, 0, 30, 9));
    row("bottom right", {9, 9}, {20, 25}, edges(0, 0, 20, 25));
    row("bottom", {4, 10}, {40, 31}, edges(0, 0, 9, 30));
    row("bottom left", {1, 9}, {3, 20}, edges(2, 0, 9, 20));
    row("left", {1, 4}, {5, 40}, edges(4, 0, 9, 9));
}

void TSceneEditTest::eachHandleResizes() {
    QFETCH(QPoint, handle);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    EditWindows edit;
    // Handles belong to the selected hotspot, so it is selected first, at a point far enough from
    // all eight. This click adds no undo step, hence the count of 1 after the drag.
    edit.Click(5, 5);
    QCOMPARE(edit.Selection(), HotspotNumber(2));
    edit.Drag(handle.x(), handle.y(), to.x(), to.y());
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]),
             test::HotspotRectangle(expected.left(), expected.top(), expected.right(), expected.bottom()));
    QCOMPARE(edit.Undo().count(), 1);
    QCOMPARE(edit.Undo().text(0), QString("Resize hotspot"));
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(0, 0, 9, 9));
}

void TSceneEditTest::dragAcrossTheOppositeEdgeKeepsTheRectangleNormalised() {
    EditWindows edit;
    edit.Click(5, 5);
    edit.Drag(0, 4, 20, 4);  // the left handle past the right edge
    // The left edge moves by 20 to x = 20, past the right edge at 9. The two change places, so x1
    // = 9 and x2 = 20 and x1 <= x2 still holds.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(9, 0, 20, 9));
    // A drag beyond the picture stops at its edge.
    edit.Click(15, 5);
    // Now the bottom right handle, at (20, 9). The target (500, 300) is cut to the last pixel of
    // the 320 by 200 picture, (319, 199), while the opposite corner stays where it was.
    edit.Drag(20, 9, 500, 300);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(9, 0, 319, 199));
}

void TSceneEditTest::feetAndRailPointsAreDragged() {
    EditWindows edit;
    // The selected hotspot's feet can be grabbed though feet are not drawn.
    edit.Click(105, 42);
    // The press is one pixel off the feet at (115, 150), and as with the edges the offset counts:
    // (5, -5) gives (120, 145).
    edit.Drag(116, 151, 121, 146);
    QCOMPARE(edit.Scene().hotspots[0].feet_x, 120);
    QCOMPARE(edit.Scene().hotspots[0].feet_y, 145);
    // The feet lie outside the rectangle and move on their own, so a drag of them must leave the
    // edges alone.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[0]), test::HotspotRectangle(100, 40, 130, 50));
    QCOMPARE(edit.Undo().text(0), QString("Move feet"));
    // The status shows the feet while dragging.
    edit.Windows().MovePointer(120, 145);
    edit.Press(120, 145);
    edit.Windows().MovePointer(122, 146, Qt::LeftButton);
    QCOMPARE(edit.Main().StatusText(), QString("feet_x: 122, feet_y: 146"));
    edit.Release(122, 146);

    // Rail points while the rails are drawn.
    edit.Click(200, 100);
    edit.Drag(300, 185, 290, 180);
    QCOMPARE(edit.Scene().rails[2], (TRailPoint{300, 185}));  // rails not drawn: nothing grabbed
    edit.Windows().Box("DrawRailsCheckBox")->setChecked(true);
    // The same drag as before, now with the rails drawn. It grabs the point without a click
    // beforehand and leaves it selected.
    edit.Drag(300, 185, 290, 180);
    QCOMPARE(edit.Scene().rails[2], (TRailPoint{290, 180}));
    QCOMPARE(edit.Selection(), RailPointNumber(2));
    // Three pixels left of and above the point at (290, 180), so this tests the mark drawn around
    // the point and not the point itself.
    QCOMPARE(edit.Main().Picture().Pixel(287, 177), kSelectionOrange);
}

void TSceneEditTest::arrowsMoveByOneAndShiftByTen() {
    EditWindows edit;
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    edit.Key(Qt::Key_Down);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(1, 1, 10, 10));
    edit.Key(Qt::Key_Right, Qt::ShiftModifier);
    edit.Key(Qt::Key_Down, Qt::ShiftModifier);
    edit.Key(Qt::Key_Left);
    edit.Key(Qt::Key_Up, Qt::ShiftModifier);
    // From (1, 1): right by 10 gives 11 and left by 1 gives 10; down by 10 gives 11 and up by 10
    // gives 1. Width and height stay the same.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(10, 1, 19, 10));
    // Each key press is a step of its own; presses in a row are not merged, unlike the moves
    // within a drag.
    QCOMPARE(edit.Undo().count(), 6);
    edit.Key(Qt::Key_Left, Qt::ShiftModifier);
    edit.Key(Qt::Key_Up);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(0, 0, 9, 9));
    // Nothing selected: the arrows change nothing.
    edit.Key(Qt::Key_Escape);
    edit.Key(Qt::Key_Left);
    QCOMPARE(edit.Undo().count(), 8);
}

void TSceneEditTest::insertAndDeleteHotspotsAndRailPoints() {
    EditWindows edit;
    edit.Windows().MovePointer(200, 100);
    edit.Key(Qt::Key_Insert);
    QCOMPARE(edit.Scene().hotspots.size(), 4u);
    // A new hotspot has its top left corner at the pointer and covers 32 by 32 pixels. The edges
    // are inclusive, so x2 = 200 + 31 = 231. It goes to the end of the list and becomes the
    // selection.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[3]), test::HotspotRectangle(200, 100, 231, 131));
    QCOMPARE(edit.Scene().hotspots[3].feet_x, -1);
    QCOMPARE(edit.Selection(), HotspotNumber(3));
    QCOMPARE(edit.Main().Picture().Pixel(210, 100), kSelectionOrange);
    edit.Click(127, 49);
    edit.Key(Qt::Key_Delete);
    QCOMPARE(edit.Scene().hotspots.size(), 3u);
    QCOMPARE(edit.Scene().hotspots[1].name, std::string());  // the corner one moved up
    QCOMPARE(edit.Selection(), kNothing);
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Scene().hotspots[1].name, std::string("caf\xE9"));
    // Undoing a delete puts the hotspot back at its old index, not at the end, and selects it
    // again. The index decides which hotspot lies on top, so it must not change.
    QCOMPARE(edit.Selection(), HotspotNumber(1));

    edit.Windows().Box("DrawRailsCheckBox")->setChecked(true);
    edit.Click(150, 170);
    QCOMPARE(edit.Selection(), RailPointNumber(1));
    edit.Windows().MovePointer(220, 160);
    // The selection decides what Insert adds. With rail point 1 selected it is a rail point,
    // placed at the pointer and directly after the selected one in the list, so it gets index 2
    // and the former point 2 moves to 3.
    edit.Key(Qt::Key_Insert);
    QCOMPARE(edit.Scene().rails, (TRails{{20, 180}, {150, 170}, {220, 160}, {300, 185}}));
    QCOMPARE(edit.Selection(), RailPointNumber(2));
    // The inserted point is still selected, so this removes it again. The click and second Delete
    // then take away the first point.
    edit.Key(Qt::Key_Delete);
    edit.Click(20, 180);
    edit.Key(Qt::Key_Delete);
    QCOMPARE(edit.Scene().rails, (TRails{{150, 170}, {300, 185}}));
}

void TSceneEditTest::undoAndRedoWalkTheWholeChain() {
    EditWindows edit;
    // states[n] is a copy of the scene after n steps, which gives each undo and redo below an
    // exact model to match.
    std::vector<TDEF> states{edit.Scene()};
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    states.push_back(edit.Scene());
    edit.Drag(9, 9, 30, 30);
    states.push_back(edit.Scene());
    edit.Key(Qt::Key_Delete);
    states.push_back(edit.Scene());
    edit.Windows().MovePointer(50, 60);
    edit.Key(Qt::Key_Insert);
    states.push_back(edit.Scene());
    QCOMPARE(edit.Undo().count(), 4);
    for (int step = 3; step >= 0; --step) {
        edit.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit.Scene(), states[static_cast<std::size_t>(step)]);
    }
    edit.Key(Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
    QCOMPARE(edit.Scene(), states[0]);
    // Ctrl+Shift+Z and Ctrl+Y both redo, so the chain is walked forward with a mixture of the two.
    edit.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.Scene(), states[1]);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit.Scene(), states[2]);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit.Scene(), states[4]);
    // A new edit after an undo drops what could be redone.
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    edit.Key(Qt::Key_Escape);
    edit.Windows().MovePointer(60, 60);
    edit.Key(Qt::Key_Insert);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    // One of the four steps was undone and the new insert took its place, so the count is 3 + 1 =
    // 4. Ctrl+Y had nothing left to redo, and the last hotspot is the one put at (60, 60).
    QCOMPARE(edit.Undo().count(), 4);
    QCOMPARE(EdgesOf(edit.Scene().hotspots.back()), test::HotspotRectangle(60, 60, 91, 91));
    // Ctrl+Z in the middle of a drag ends the drag as a step and undoes it.
    const TDEF before_drag = edit.Scene();
    edit.Windows().MovePointer(70, 70);
    edit.Press(70, 70);
    edit.Windows().MovePointer(80, 75, Qt::LeftButton);
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Scene(), before_drag);
    // The button is still held, but the drag has ended with the undo, so neither this move nor the
    // release may touch the scene.
    edit.Windows().MovePointer(90, 90, Qt::LeftButton);
    edit.Release(90, 90);
    QCOMPARE(edit.Scene(), before_drag);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    // Redo brings back the drag as far as it had come at Ctrl+Z: (70, 70) to (80, 75) is an offset
    // of (10, 5), so (60, 60) becomes (70, 65). The later move to (90, 90) has no part in it.
    QCOMPARE(EdgesOf(edit.Scene().hotspots.back()), test::HotspotRectangle(70, 65, 101, 96));
}

void TSceneEditTest::propertyDialogOffersEveryKeyAndChecksTheValues() {
    EditWindows edit;
    edit.Click(105, 42);
    // Refused values show their reason and the dialog comes back with them.
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("name")->value = u"the \"gate\"";
        return true;
    });
    // The name is now acceptable, but the cursor value is beyond the 32-bit range, so the second
    // round is refused for a different reason than the first.
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("name")->value = u"gate";
        sheet.Field("cursor")->value = u"99999999999";
        return true;
    });
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("name")->value = u"Tor \u00C4";
        sheet.Field("cursor")->value = u"2";
        sheet.Field("facing")->value = u"-1";
        sheet.Field("x2")->value = u"135";
        return true;
    });
    edit.Key(Qt::Key_Return);
    QVERIFY(!edit.Dialogs().unanswered);
    QCOMPARE(edit.Dialogs().errors,
             QStringList({"name: a text cannot hold the double quote '\"', which ends it in the file",
                          "cursor: '99999999999' is not a whole number from -2147483648 to 2147483647"}));
    QCOMPARE(edit.Dialogs().sheets.size(), 3u);
    // The list keeps each sheet as it was offered, before the answer changed it. That is why
    // sheets[0] holds the scene's own values and sheets[1] holds the name typed in the first
    // round.
    const PropertySheet& offered = edit.Dialogs().sheets[0];
    QStringList keys;
    for (const PropertyField& field : offered.fields) keys.append(QString::fromStdString(field.key));
    QCOMPARE(keys, QStringList({"x1", "y1", "x2", "y2", "sprite", "name", "verb", "prep", "feet_x", "feet_y",
                                "syntax", "facing", "cursor"}));
    QCOMPARE(offered.Field("facing")->value, std::u16string(u"3"));
    QCOMPARE(offered.Field("facing")->choices.size(), 13u);
    QCOMPARE(offered.Field("verb")->value, std::u16string(u"use"));
    // The second offer keeps what was typed.
    QCOMPARE(edit.Dialogs().sheets[1].Field("name")->value, std::u16string(u"the \"gate\""));

    // A reference into the live scene, so these checks must come before the Ctrl+Z that puts the
    // old values back.
    const THotspot& door = edit.Scene().hotspots[0];
    QCOMPARE(door.name, std::string("Tor \x01"));  // the game's byte for the typed Ä
    QCOMPARE(door.cursor, 2);
    QCOMPARE(door.facing, -1);
    QCOMPARE(door.x2, 135);
    // Four fields were changed in one accepted sheet, and they form one step. The two refused
    // rounds left none.
    QCOMPARE(edit.Undo().count(), 1);
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Scene().hotspots[0].name, std::string("door"));

    // A double click opens it too; Cancel changes nothing.
    edit.Dialogs().CancelSheet();
    edit.DoubleClick(105, 42);
    QCOMPARE(edit.Dialogs().sheets.size(), 4u);
    QCOMPARE(edit.Undo().count(), 0 + 1);  // the undone step waits to be redone
    QCOMPARE(edit.Undo().index(), 0);
    // Without a selection there is no dialog.
    edit.Key(Qt::Key_Escape);
    edit.Key(Qt::Key_Return);
    QCOMPARE(edit.Dialogs().sheets.size(), 4u);
}

void TSceneEditTest::sceneFieldsAndDepthsAreEditedFromTheMenu() {
    EditWindows edit;
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("scene")->value = u"two words";
        return true;
    });
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("scene")->value = u"cellar";
        sheet.Field("backy")->value = u"-7";
        return true;
    });
    // One trigger uses both queued answers: the first is refused for its scene name, and the
    // dialog opens again for the second.
    edit.Trigger("SceneFieldsAction");
    QCOMPARE(edit.Dialogs().errors.size(), 1);
    QVERIFY(edit.Dialogs().errors[0].startsWith("scene: "));
    QCOMPARE(edit.Scene().scene, std::string("cellar"));
    QCOMPARE(edit.Scene().backy, -7);
    // A field that neither answer touched keeps its value through the refused and the accepted
    // round.
    QCOMPARE(edit.Scene().artbase, std::string("rooms\\hall"));

    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("depths")->value = u"5, -6, 7";
        return true;
    });
    edit.Trigger("DepthsAction");
    // The list is edited as one text with commas between the numbers; spaces and negative values
    // are accepted.
    QCOMPARE(edit.Scene().depths, (TDepths{5, -6, 7}));
    QCOMPARE(edit.Undo().count(), 2);
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Scene().depths, TDepths{});
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Scene().scene, std::string("hall"));
    QVERIFY(edit.Main().EditActions().contains(edit.Main().findChild<QAction*>("SceneFieldsAction")));
}

void TSceneEditTest::contentWindowAndStatusFollowEveryChange() {
    EditWindows edit;
    edit.Windows().Box("ShowDEFCheckBox")->setChecked(true);
    QVERIFY(edit.Windows().Memo()->toPlainText().contains("{ 0, 0, 9, 9,"));
    edit.Windows().MovePointer(3, 3);
    // The space at the end is the point here: over a hotspot the status adds a space and its name,
    // and hotspot 2 has an empty name. Off any hotspot there is no such space, as the check after
    // the move shows.
    QCOMPARE(edit.Main().StatusText(), QString("X: 3, Y: 3 "));
    edit.Click(3, 3);
    edit.Key(Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(edit.Windows().Memo()->toPlainText().contains("{ 10, 0, 19, 9,"));
    // The pointer stayed at (3, 3), no longer over the moved hotspot.
    QCOMPARE(edit.Main().StatusText(), QString("X: 3, Y: 3"));
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(edit.Windows().Memo()->toPlainText().contains("{ 0, 0, 9, 9,"));
    QCOMPARE(edit.Main().StatusText(), QString("X: 3, Y: 3 "));
}

void TSceneEditTest::captionMarksUnsavedChanges() {
    EditWindows edit;
    const QString caption = edit.Main().windowTitle();
    QVERIFY(caption.startsWith("ScenePeek - "));
    QVERIFY(!caption.endsWith("*"));
    edit.Click(5, 5);
    QCOMPARE(edit.Main().windowTitle(), caption);  // a selection is no change
    edit.Key(Qt::Key_Right);
    QCOMPARE(edit.Main().windowTitle(), caption + " *");
    QVERIFY(edit.Main().HasUnsavedChanges());
    // Undoing back to the saved state removes the mark, so it depends on the place in the undo
    // history and not on whether an edit was ever made. After the redo and Ctrl+S below, the new
    // place is the saved one.
    edit.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.Main().windowTitle(), caption);
    edit.Key(Qt::Key_Y, Qt::ControlModifier);
    edit.Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(edit.Main().windowTitle(), caption);
    QVERIFY(!edit.Main().HasUnsavedChanges());
}

void TSceneEditTest::ctrlSWritesTheExactFileAndAnUntouchedSceneAsExportDEF() {
    EditWindows edit;
    // Untouched, Ctrl+S writes the bytes Export DEF writes.
    edit.Key(Qt::Key_S, Qt::ControlModifier);
    const fs::path hall = edit.Folder().Path() / "hall.def";
    const std::string saved = ReadFileText(hall);
    edit.Dialogs().Answer(edit.Folder().PathOf("exported.def"));
    edit.Windows().Click("ExportDEFButton");
    QCOMPARE(ReadFileText(edit.Folder().Path() / "exported.def"), saved);
    // The single request is the one from Export DEF, whose answer was queued above.
    QVERIFY(edit.Dialogs().requests.size() == 1u);  // Ctrl+S asked for nothing

    edit.Click(5, 5);
    edit.Key(Qt::Key_Down, Qt::ShiftModifier);
    edit.Key(Qt::Key_S, Qt::ControlModifier);
    const std::string written = ReadFileText(hall);
    QCOMPARE(written, SavedText(edit.Scene()));
    // Hotspot 2 moved down by 10, so y1 = 0 + 10 and y2 = 9 + 10. The literal also fixes the
    // leading tab, the order of the fields and the CR LF line end.
    QVERIFY(written.find("\t{ 0, 10, 9, 19, name: \"\", verb: \"\", prep: \"\",\r\n") != std::string::npos);
    QVERIFY(written.ends_with("}\r\n"));
    QVERIFY(edit.Dialogs().errors.isEmpty());
    // Nothing is left beside it.
    QStringList names;
    for (const fs::directory_entry& entry : fs::directory_iterator(edit.Folder().Path()))
        names.append(QString::fromStdString(entry.path().filename().string()));
    // A directory_iterator gives the entries in no fixed order, so they are sorted before the
    // comparison.
    names.sort();
    QCOMPARE(names, QStringList({"exported.def", "hall.def", "rooms"}));
}

void TSceneEditTest::saveAsAsksForANameAndSavesThere() {
    EditWindows edit;
    const std::string original = ReadFileText(edit.Folder().Path() / "hall.def");
    edit.Click(5, 5);
    edit.Key(Qt::Key_Delete);
    // The cancelled name dialog must leave the changes unsaved; the second try gets a name.
    edit.Dialogs().Cancel();
    edit.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(edit.Main().HasUnsavedChanges());
    edit.Dialogs().Answer(edit.Folder().PathOf("copy.def"));
    edit.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.Dialogs().requests.size(), 2u);
    QCOMPARE(edit.Dialogs().requests[0].setup.name, QString("DEFSaveDialog"));
    QCOMPARE(ReadFileText(edit.Folder().Path() / "copy.def"), SavedText(edit.Scene()));
    // Saving under the new name leaves the opened file as it was, yet the scene counts as saved
    // afterwards.
    QCOMPARE(ReadFileText(edit.Folder().Path() / "hall.def"), original);
    QVERIFY(!edit.Main().HasUnsavedChanges());
}

void TSceneEditTest::unsavedChangesAskBeforeClose() {
    EditWindows edit;
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    // Cancel in the question must stop the close itself, so the window is still visible and the
    // edit is still there for the second attempt.
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kCancel);
    edit.Main().close();
    QVERIFY(edit.Main().isVisible());
    QCOMPARE(edit.Dialogs().unsaved_questions.size(), 1);
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kSave);
    edit.Main().close();
    QVERIFY(!edit.Main().isVisible());
    QCOMPARE(ReadFileText(edit.Folder().Path() / "hall.def"), SavedText(edit.Scene()));
    // Saved: closing again asks nothing.
    edit.Main().show();
    edit.Main().close();
    // Still the two questions from before: the save left nothing to ask about.
    QCOMPARE(edit.Dialogs().unsaved_questions.size(), 2);

    EditWindows discarded;
    Activate(discarded.Main());
    const std::string original = ReadFileText(discarded.Folder().Path() / "hall.def");
    discarded.Click(5, 5);
    discarded.Key(Qt::Key_Right);
    discarded.Dialogs().AnswerUnsaved(UnsavedChoice::kDiscard);
    // Ctrl+Q is another way out, and it must pass through the same question as closing the window.
    discarded.Key(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!discarded.Main().isVisible());
    QCOMPARE(ReadFileText(discarded.Folder().Path() / "hall.def"), original);
    // The flag is raised when a dialog opens with no answer queued, so this shows that no question
    // came up beyond those expected.
    QVERIFY(!discarded.Dialogs().unanswered);
}

void TSceneEditTest::unsavedChangesAskBeforeOpenAndPageDown() {
    EditWindows edit;
    const QString other = edit.Folder().WriteScene("kitchen.def", "scenefile v5_00\nscene: kitchen\nartbase: \"rooms\\hall\"\n");
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    // Cancel keeps the edited scene.
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kCancel);
    // Opening a file, going to the next scene and reading the same file again with F5 all replace
    // the scene, so each must ask first. Cancel must leave the edited rectangle (1, 0)-(10, 9) in
    // place each time.
    edit.Windows().Open(other);
    QCOMPARE(edit.Scene().scene, std::string("hall"));
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(1, 0, 10, 9));
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kCancel);
    edit.Key(Qt::Key_PageDown);
    QCOMPARE(edit.Scene().scene, std::string("hall"));
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kCancel);
    edit.Key(Qt::Key_F5);
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(1, 0, 10, 9));
    QCOMPARE(edit.Dialogs().unsaved_questions.size(), 3);
    // Save writes the file, then Page Down goes on to the next scene, with
    // nothing to undo.
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kSave);
    edit.Key(Qt::Key_PageDown);
    QCOMPARE(edit.Scene().scene, std::string("kitchen"));
    // Undo steps belong to the scene they were made in. Kept, they would be applied to another
    // model.
    QCOMPARE(edit.Undo().count(), 0);
    QVERIFY(!edit.Main().windowTitle().endsWith("*"));
    QVERIFY(ReadFileText(edit.Folder().Path() / "hall.def").find("\t{ 1, 0, 10, 9,") != std::string::npos);
    // Discard opens the other scene and leaves the file.
    edit.Click(1, 1);
    edit.Windows().MovePointer(50, 50);
    edit.Key(Qt::Key_Insert);
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kDiscard);
    edit.Key(Qt::Key_PageUp);
    QCOMPARE(edit.Scene().scene, std::string("hall"));
    // The kitchen scene was written without a hotspots section, and the inserted hotspot would
    // have brought one into the file had it been saved.
    QVERIFY(ReadFileText(edit.Folder().Path() / "kitchen.def").find("hotspots") == std::string::npos);
    // Three answered with Cancel, one with Save and one with Discard.
    QCOMPARE(edit.Dialogs().unsaved_questions.size(), 5);
    QVERIFY(!edit.Dialogs().unanswered);

    // Discard, then an open that fails: the window shows the saved scene,
    // not the changes thrown away, and has nothing left to save.
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    // The saved file holds (1, 0)-(10, 9), so one more step to the right gives x1 = 2. After
    // Discard and the failed open, the check below expects x1 = 1 again, as in the file.
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(2, 0, 11, 9));
    edit.Dialogs().AnswerUnsaved(UnsavedChoice::kDiscard);
    edit.Windows().Open(edit.Folder().Path().string().c_str() + QString("/missing.def"));
    QCOMPARE(EdgesOf(edit.Scene().hotspots[2]), test::HotspotRectangle(1, 0, 10, 9));
    QVERIFY(!edit.Main().HasUnsavedChanges());
    QVERIFY(!edit.Main().windowTitle().endsWith("*"));
}

void TSceneEditTest::roundTripGivesTheEditedModelAndAClean_check() {
    EditWindows edit;
    edit.Click(105, 42);
    edit.Drag(115, 45, 120, 50);
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("sprite")->value = u"spr";
        sheet.Field("prep")->value = u"mit \u00FC";
        return true;
    });
    // The Enter key of the number pad opens the dialog as Return does.
    edit.Key(Qt::Key_Enter);
    edit.Windows().Box("DrawRailsCheckBox")->setChecked(true);
    edit.Drag(20, 180, 25, 175);
    edit.Windows().MovePointer(60, 170);
    // The rail point just dragged is still selected, so this adds a rail point and not a hotspot,
    // which makes the four counted below.
    edit.Key(Qt::Key_Insert);
    edit.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        sheet.Field("depths")->value = u"1, 2";
        return true;
    });
    edit.Trigger("DepthsAction");
    // A copy, since the F5 further down replaces the live scene and the comparison needs the model
    // from before the save.
    const TDEF edited = edit.Scene();
    QCOMPARE(edited.rails.size(), 4u);
    edit.Key(Qt::Key_S, Qt::ControlModifier);

    const std::string saved = (edit.Folder().Path() / "hall.def").string();
    TDEF reread;
    QCOMPARE(ParseDEF(saved, reread), 0);
    QCOMPARE(reread, edited);
    // The separate program reads the same saved file and must accept it without printing a word,
    // so both its exit status and its two output streams are checked.
    const RunResult check = RunProgram("tharn", {"scene", "check", saved}, edit.Folder().Path());
    QCOMPARE(check.exit_status, 0);
    QCOMPARE(QString::fromStdString(check.out), QString());
    QCOMPARE(QString::fromStdString(check.err), QString());
    // Reopened in the window: the same model.
    edit.Key(Qt::Key_F5);
    QCOMPARE(edit.Scene(), edited);
}

// Export BMP and Export PNG in edit mode write what tharn scene render
// draws with the same switches: the selection, its handles and the rail
// points' handles stay on the screen alone.
void TSceneEditTest::exportsCarryNoSelectionOrHandles() {
    // One case selects a hotspot and the other a rail point, each through a different export. The
    // --pointer flag repeats the click position so that whatever depends on the pointer is drawn
    // the same in both programs.
    struct Case {
        const char* action;
        const char* file;
        int x, y;  // the click that selects
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        {"ExportBMPAction", "hotspot.bmp", 115, 45, {"--hotspots", "--rails", "--pointer", "115,45"}},
        {"ExportPNGAction", "railpoint.png", 150, 170, {"--hotspots", "--rails", "--pointer", "150,170"}},
    };
    for (const Case& exported : cases) {
        EditWindows edit;
        edit.Windows().Box("DrawRailsCheckBox")->setChecked(true);
        edit.Click(exported.x, exported.y);
        QVERIFY(edit.Selection() != kNothing);
        const Raster shown = edit.Main().Picture();
        // Makes sure the marks are on the screen at the time of the export; otherwise equal files
        // would prove nothing about leaving them out.
        QVERIFY(PixelsOf(shown, kSelectionOrange).size() > 0);
        edit.Dialogs().Answer(edit.Folder().PathOf(std::string("viewer-") + exported.file));
        edit.Trigger(exported.action);
        QCOMPARE(edit.Dialogs().errors, QStringList());
        std::vector<std::string> arguments = {"scene", "render", "hall.def", std::string("tharn-") + exported.file};
        arguments.insert(arguments.end(), exported.flags.begin(), exported.flags.end());
        const RunResult run = RunProgram("tharn", arguments, edit.Folder().Path());
        QCOMPARE(run.exit_status, 0);
        // Compares the files byte for byte, so the encoding must agree as well as the pixels.
        QCOMPARE(ReadFileBytes(edit.Folder().Path() / (std::string("tharn-") + exported.file)),
                 ReadFileBytes(edit.Folder().Path() / (std::string("viewer-") + exported.file)));
        // The window still shows the marks.
        QVERIFY(SamePixels(edit.Main().Picture(), shown));
    }
}

// Another program's change of the scene or its background is read again:
// at once without unsaved edits, after asking with them; the window's own
// save is no change from outside.
void TSceneEditTest::aSceneChangedOnDiskIsReadAgain() {
    EditWindows edit;
    const fs::path hall = edit.Folder().Path() / "hall.def";
    std::string text = ReadFileText(hall);
    // The old and new text are both 12 characters long, so the file keeps its size and the change
    // has to be noticed by something else. If the text were not found, replace would throw instead
    // of changing the wrong place.
    text.replace(text.find("name: \"door\""), 12, "name: \"gate\"");
    WriteFileText(hall, text);
    // Word of the change arrives through the event loop some time after the write, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(edit.Scene().hotspots[0].name, std::string("gate"));
    QCOMPARE(edit.Main().StatusText(), QString("hall.def was changed on disk and read again."));
    QVERIFY(edit.Dialogs().reload_questions.isEmpty());

    // A new background picture.
    const Raster before = edit.Main().Picture();
    TTPicture repainted = HallBackground();
    // Each palette entry takes four bytes, and the first three are inverted within 0 to 63: 10
    // becomes 53. No value can stay the same, as 63 - v = v has no whole solution, so each of
    // these bytes is different afterwards.
    for (std::size_t entry = 0; entry < 256; ++entry)
        for (std::size_t colour = 0; colour < 3; ++colour)
            repainted.palette[4 * entry + colour] = static_cast<std::uint8_t>(63 - repainted.palette[4 * entry + colour] % 64);
    edit.Folder().WriteBackground("rooms/hall.tt", repainted);
    QTRY_VERIFY(!SamePixels(edit.Main().Picture(), before));

    // The window's own save reads nothing again and keeps the undo steps.
    edit.Click(5, 5);
    edit.Key(Qt::Key_Right);
    edit.Key(Qt::Key_S, Qt::ControlModifier);
    // That nothing happens cannot be polled for, so the test waits long enough for a late notice
    // to arrive. A second reading would have emptied the undo stack.
    QTest::qWait(400);
    QVERIFY(edit.Undo().canUndo());
    QVERIFY(edit.Dialogs().reload_questions.isEmpty());

    // With unsaved edits the user is asked; keeping them changes nothing.
    edit.Key(Qt::Key_Right);
    const TDEF edited = edit.Scene();
    // This text is still the test's own version, without the move that the window saved, so the
    // write differs from the file on disk in more than the name.
    text.replace(text.find("name: \"gate\""), 12, "name: \"arch\"");
    WriteFileText(hall, text);
    QTRY_COMPARE(edit.Dialogs().reload_questions.size(), 1);
    QCOMPARE(edit.Dialogs().reload_questions[0],
             QString("hall.def was changed on disk. Read it again and lose the unsaved changes of the scene?"));
    // No answer was queued, so the flag is raised and the question counts as declined: the edited
    // scene stays.
    QVERIFY(edit.Dialogs().unanswered);
    QCOMPARE(edit.Scene(), edited);
    // Answered Reload, the file is read again.
    edit.Dialogs().unanswered = false;
    edit.Dialogs().AnswerReload(true);
    text.replace(text.find("name: \"arch\""), 12, "name: \"hole\"");
    WriteFileText(hall, text);
    QTRY_COMPARE(edit.Scene().hotspots[0].name, std::string("hole"));
    QCOMPARE(edit.Dialogs().reload_questions.size(), 2);
    QVERIFY(!edit.Dialogs().unanswered);
    QVERIFY(!edit.Main().HasUnsavedChanges());
}

int RunSceneEditTests(int argc, char** argv) {
    TSceneEditTest tests;
    // Returns what qExec returns, 0 when all tests passed, and hands on the arguments so that
    // single tests can be chosen by name.
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "SceneEditTest.moc"
