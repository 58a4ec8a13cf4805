// SPDX-License-Identifier: MIT
// The main window as a person uses it beyond its described table: the panel
// reachable in a small window, a size the user chose kept, feedback in the
// status bar, the property dialog's focus after a refusal, the caption after
// Save as.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "render/ScenePicture.h"
#include "viewer/HelpTexts.h"

#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/PropertyDialog.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn::test {

namespace {

namespace fs = std::filesystem;

// Handling one event can post others, such as a layout or a scroll that follows a focus change, so
// the queue is worked through three times before a test looks at positions.
void Settle() {
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

// Finds the action by its object name and fires it without menu or key; the slots connected to it
// run before this returns, so a caller can compare at once. Answers to dialogs must therefore be
// queued beforehand. QVERIFY2 leaves only this helper: on a missing name the failure is recorded,
// but the calling test goes on.
void Trigger(const QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    QVERIFY2(action != nullptr, name);
    action->trigger();
}

// The controls of the panel that take the focus, top to bottom.
const char* const kPanelControls[] = {"OpenDEFButton",          "ExportDEFButton",
                                      "ExportBMPButton",        "DrawRailsCheckBox",
                                      "DrawFacingsCheckBox",    "DrawHotspotsCheckBox",
                                      "DrawFeetCheckBox",       "DrawActiveFacingsCheckBox",
                                      "DrawActiveHotspotsCheckBox", "DrawActiveFeetCheckBox",
                                      "ShowDEFCheckBox",        "EditSceneCheckBox"};

// Where the panel shows its controls, in the client area's coordinates.
QRect ShownPanel(ViewerWindows& windows) {
    // The panel starts at the left top corner of the client area and ends where the status bar
    // begins, so a control that lies behind the status bar counts as not shown.
    return QRect(0, 0, TMainForm::kPanelWidth, windows.Main().ClientSize().height() - TMainForm::kStatusHeight);
}

// mapTo needs the client area to be an ancestor of the control. The result is the control's whole
// rectangle after any scrolling, in the same coordinates as ShownPanel, so the two can be compared
// directly.
QRect InWindow(ViewerWindows& windows, const QWidget& control) {
    return QRect(control.mapTo(windows.Find<QWidget>("ClientArea"), QPoint(0, 0)), control.size());
}

}  // namespace

// QTest runs each private slot as a test of its own, in the order declared here. The slots share
// no fields: each one builds its own ViewerWindows, so none depends on what another left behind.
class TMenuAndPanelTest : public QObject {
    Q_OBJECT

private slots:
    void everyPanelControlOfASmallSceneIsReachable();
    void theLabelsShowTheirWholeText();
    void aWindowTheUserEnlargedIsNotShrunk();
    void arrowKeysShowTheMovedValues();
    void steppingPastTheEndSaysSo();
    void aRefusedValueGetsTheFocus();
    void saveAsNamesTheNewFileInTheCaption();
    void menusHoldTheWindowsActionsWithTheirKeys();
    void everyKeyTriggersItsActionOnce();
    void menuSwitchesAreTheCheckBoxes();
    void helpTellsTheKeysAndTheVersion();
};

// Opens a scene whose window is too low for the whole panel, then checks both ways to its
// controls: moving the focus, and dragging the scroll bar to its ends.
void TMenuAndPanelTest::everyPanelControlOfASmallSceneIsReachable() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    QVERIFY(QTest::qWaitForWindowExposed(&windows.Main()));
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));  // the described size stays
    Settle();
    for (const char* name : kPanelControls) {
        auto* control = windows.Find<QWidget>(name);
        QVERIFY2(control != nullptr, name);
        // The focus is given with the reason the Tab key would give, so the panel has to bring the
        // control into view as it must for someone tabbing through.
        control->setFocus(Qt::TabFocusReason);
        Settle();
        QVERIFY2(control->isVisible(), name);
        // isVisible stays true for a widget that is merely scrolled out of its parent's area, so
        // the rectangle has to be compared too. All of the control must lie inside, not just an
        // edge of it.
        QVERIFY2(ShownPanel(windows).contains(InWindow(windows, *control)),
                 qPrintable(QString("%1 at %2, %3 is out of reach")
                                .arg(name)
                                .arg(InWindow(windows, *control).top())
                                .arg(InWindow(windows, *control).bottom())));
    }
    // The mouse reaches the bottom too: the panel's scroll bar.
    auto* scroll_bar = windows.Find<QScrollBar>("PanelScrollBar");
    QVERIFY(scroll_bar != nullptr && scroll_bar->isVisible());
    // The loop left the panel scrolled for the last control, so going to the minimum really has to
    // move it back. The first control must then show, and at the maximum the last one.
    scroll_bar->setValue(scroll_bar->minimum());
    Settle();
    QVERIFY(ShownPanel(windows).contains(InWindow(windows, *windows.Find<QWidget>("OpenDEFButton"))));
    scroll_bar->setValue(scroll_bar->maximum());
    Settle();
    QVERIFY(ShownPanel(windows).contains(InWindow(windows, *windows.Find<QWidget>("EditSceneCheckBox"))));
    // A window as large as at start needs no scrolling.
    ViewerWindows large;
    QVERIFY(!large.Find<QScrollBar>("PanelScrollBar")->isVisible());
}

// A label cuts text that is wider than itself without any notice, so its width is held against the
// width of the text in the label's own font.
void TMenuAndPanelTest::theLabelsShowTheirWholeText() {
    ViewerWindows windows;
    for (const char* name : {"Label1", "Label2"}) {
        auto* label = windows.Find<QLabel>(name);
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
    }
}

// Opening a scene may enlarge the window but must not take back room the user gave it. That is
// tried by reopening the scene, by opening the same file again and by opening a larger one.
void TMenuAndPanelTest::aWindowTheUserEnlargedIsNotShrunk() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));
    // resize counts the menu bar, ClientSize does not: the bar's height is added here so that the
    // client area comes out as 600 by 400.
    windows.Main().resize(600, 400 + TMainForm::kMenuBarHeight);
    Settle();
    Trigger(windows.Main(), "ReopenAction");
    QCOMPARE(windows.Main().ClientSize(), QSize(600, 400));
    windows.Main().OpenFile(folder.PathOf("hall.def"));
    QCOMPARE(windows.Main().ClientSize(), QSize(600, 400));
    // A larger scene still gets its room.
    folder.WriteBackground("rooms/big.tt", PatternPicture(500, 300, 64, 64));
    // Width and height are judged apart. The picture is 500 wide and the window becomes 662, which
    // leaves 162 beside it; for its 300 rows the 400 are already enough and stay.
    windows.Main().OpenFile(folder.WriteScene("big.def", "scenefile v5_00 artbase: \"rooms\\big\""));
    QCOMPARE(windows.Main().ClientSize(), QSize(662, 400));
}

// The status bar must show the values after the move, not before it. Each step builds on the one
// before, so the expected numbers add up through the test.
void TMenuAndPanelTest::arrowKeysShowTheMovedValues() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    windows.Main().SetEditMode(true);
    // Hotspot 0 starts at x 100 to 130 and y 40 to 50. One step right adds 1 to both x values, and
    // the far step down adds 10 to both y values, so the size stays the same.
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    Trigger(windows.Main(), "MoveRightAction");
    QCOMPARE(windows.Main().StatusText(), QString("x1: 101, y1: 40, x2: 131, y2: 50"));
    Trigger(windows.Main(), "MoveDownActionFar");
    QCOMPARE(windows.Main().StatusText(), QString("x1: 101, y1: 50, x2: 131, y2: 60"));
    // The selection counts from 0 and the text from 1, so index 1 is reported as rail point 2. Its
    // x goes from 150 to 149.
    windows.Main().Editor().Select({SceneSelection::Kind::kRailPoint, 1});
    Trigger(windows.Main(), "MoveLeftAction");
    QCOMPARE(windows.Main().StatusText(), QString("rail point 2: (149, 170)"));
}

// The folder holds two scenes, with a.def before hall.def. Stepping beyond either end must keep
// the open scene and say why nothing moved.
void TMenuAndPanelTest::steppingPastTheEndSaysSo() {
    SceneFolder folder;
    folder.WriteHall();
    folder.WriteScene("a.def", "scenefile v5_00 scene: a artbase: \"rooms\\hall\"");
    ViewerWindows windows;
    windows.Main().OpenFile(folder.PathOf("hall.def"));
    Trigger(windows.Main(), "NextSceneAction");
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("hall"));
    QCOMPARE(windows.Main().StatusText(), QString("hall.def is the last scene."));
    Trigger(windows.Main(), "PreviousSceneAction");
    // The first step back goes from hall to a; only this second one runs into the beginning and
    // brings the message.
    Trigger(windows.Main(), "PreviousSceneAction");
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("a"));
    QCOMPARE(windows.Main().StatusText(), QString("a.def is the first scene."));
}

// A value that cannot be taken must bring the sheet back with the typed text still in it and the
// focus on that field. The first half checks the sheet handed to the dialog, the second half a
// real dialog built from it.
void TMenuAndPanelTest::aRefusedValueGetsTheFocus() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    windows.Main().SetEditMode(true);
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    windows.Dialogs().AnswerSheet([](PropertySheet& sheet) {
        // Ten digits, more than the 2147483647 that a signed 32-bit number can hold. Returning
        // true accepts the sheet, so the value gets as far as being checked.
        sheet.Field("feet_x")->value = u"9999999999";
        return true;
    });
    // The refusal shows the sheet a second time, and this queued cancel ends that round. Both
    // answers have to be in place before the action is triggered.
    windows.Dialogs().CancelSheet();
    Trigger(windows.Main(), "PropertiesAction");
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    QCOMPARE(windows.Dialogs().sheets.size(), 2u);
    // The first sheet names no field, so the key in the second one comes from the refusal and not
    // from a default.
    QCOMPARE(windows.Dialogs().sheets[0].focus_key, std::string());
    QCOMPARE(windows.Dialogs().sheets[1].focus_key, std::string("feet_x"));
    QCOMPARE(windows.Dialogs().sheets[1].Field("feet_x")->value, std::u16string(u"9999999999"));  // as typed

    // The dialog itself puts the focus there.
    PropertySheet sheet = windows.Dialogs().sheets[1];
    TPropertyDialog dialog(sheet, &windows.Main());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.focusWidget() != nullptr);
    // The edit's object name is the field's key with "Edit" added, so feet_x becomes feet_xEdit.
    QCOMPARE(dialog.focusWidget()->objectName(), QString("feet_xEdit"));
    // With the text selected, the next key typed replaces the refused value instead of adding to
    // it.
    QVERIFY(dialog.findChild<QLineEdit*>("feet_xEdit")->hasSelectedText());
}

// Starts from a scene inside a game's catalogue, where the caption names the archive as well.
// After Save as the caption must end with the new file, and later saves must go there without a
// question.
void TMenuAndPanelTest::saveAsNamesTheNewFileInTheCaption() {
    TempDir out;
    ViewerWindows windows;
    windows.Main().OpenFile(THARN_SOURCE_DIR "/samples/tharn.has");
    const std::size_t hall = windows.Main().GameForm()->Games().Find("hall.def").value();
    windows.Main().OpenCatalogueScene(hall);
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - ROOMS.HAG:hall.def"));
    windows.Main().Editor().Nudge(1, 0);
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    windows.Main().Editor().Nudge(1, 0);
    // The space in the name is deliberate input: it has to come through the saving and into the
    // caption unchanged.
    const QString saved = QString::fromStdString((out.Path() / "my hall.def").string());
    windows.Dialogs().Answer(saved);
    Trigger(windows.Main(), "SaveAsAction");
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QVERIFY2(windows.Main().windowTitle().endsWith("my hall.def"), qPrintable(windows.Main().windowTitle()));
    QVERIFY(!windows.Main().HasUnsavedChanges());
    // From now on the scene is that file: Ctrl+S writes it without asking.
    windows.Main().Editor().Nudge(1, 0);
    // The count of file questions is taken before Ctrl+S's action runs and must be the same
    // afterwards. The nudge just before gives the save a change to write.
    const std::size_t asked = windows.Dialogs().requests.size();
    Trigger(windows.Main(), "SaveAction");
    QCOMPARE(windows.Dialogs().requests.size(), asked);
    QVERIFY(!windows.Main().HasUnsavedChanges());
    QVERIFY(!windows.Dialogs().unanswered);
}

// Compares the File, Edit and Help menus entry by entry and in order, so an action added to or
// moved in one of them has to be changed here too. The View menu is only searched for three of its
// actions.
void TMenuAndPanelTest::menusHoldTheWindowsActionsWithTheirKeys() {
    ViewerWindows windows;
    auto* bar = windows.Find<QMenuBar>("MenuBar");
    QVERIFY(bar != nullptr);
    QVERIFY(bar->sizeHint().height() <= TMainForm::kMenuBarHeight);  // its texts are not cut
    const auto names = [&](const char* menu) {
        QStringList found;
        // Separators are left out. A submenu appears in its parent as an action, so the name is
        // taken from the menu it opens, as with RecentScenesMenu.
        for (const QAction* action : windows.Find<QMenu>(menu)->actions())
            if (!action->isSeparator()) found.append(action->menu() != nullptr ? action->menu()->objectName() : action->objectName());
        return found;
    };
    QCOMPARE(names("FileMenu"), QStringList({"OpenSceneAction", "OpenGameAction", "OpenModAction", "SaveAction",
                                             "SaveAsAction", "ExportDEFAction", "ExportBMPAction", "ExportPNGAction", "NextSceneAction",
                                             "PreviousSceneAction", "ReopenAction", "RecentScenesMenu",
                                             "RecentGamesMenu", "RecentModsMenu", "CloseAction"}));
    QCOMPARE(names("EditMenu"), QStringList({"UndoAction", "RedoAction", "EditModeAction", "PropertiesAction",
                                             "SceneFieldsAction", "DepthsAction", "InsertAction", "DeleteAction"}));
    QVERIFY(names("ViewMenu").contains("DrawRailsAction") && names("ViewMenu").contains("ZoomInAction") &&
            names("ViewMenu").contains("ShowDEFAction"));
    QCOMPARE(names("HelpMenu"), QStringList({"KeysAction", "AboutAction"}));
    QCOMPARE(windows.Find<QAction>("CloseAction")->text(), QString("&Quit"));
    // The described buttons stay where they are.
    QCOMPARE(windows.Find<QWidget>("OpenDEFButton")->geometry(), QRect(8, 8, 75, 25));

    // Undo and Redo name the step they take.
    SceneFolder folder;
    windows.Main().OpenFile(folder.WriteHall());
    windows.Main().SetEditMode(true);
    windows.Main().Editor().Select({SceneSelection::Kind::kHotspot, 0});
    auto* undo = windows.Find<QAction>("UndoAction");
    auto* redo = windows.Find<QAction>("RedoAction");
    // The ampersand only marks the letter to press in the menu, so it is removed before comparing.
    // With nothing to undo the text is the bare word, and it must return to that once the single
    // move is undone.
    QCOMPARE(undo->text().remove('&'), QString("Undo"));
    Trigger(windows.Main(), "MoveRightAction");
    QCOMPARE(undo->text().remove('&'), QString("Undo move hotspot"));
    Trigger(windows.Main(), "UndoAction");
    QCOMPARE(redo->text().remove('&'), QString("Redo move hotspot"));
    QCOMPARE(undo->text().remove('&'), QString("Undo"));
}

// Each key of the tables reaches its action exactly once, pressed for real
// in the active window: a key that two actions claimed would reach neither.
void TMenuAndPanelTest::everyKeyTriggersItsActionOnce() {
    ViewerWindows windows;
    QMap<QString, QString> claimed;  // each key, and the action that has it
    // An action may have several keys, and each must be new to the map. On a clash the message
    // gives the key, the action that already had it and the one that claims it again.
    for (const QAction* action : windows.Main().findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            QVERIFY2(!claimed.contains(text), qPrintable(text + ": " + claimed.value(text) + ", " + action->objectName()));
            claimed.insert(text, action->objectName());
        }
    }
    SceneFolder folder;
    windows.Main().OpenFile(folder.WriteHall());
    windows.Main().activateWindow();
    // Shortcuts work only in the active window, so no key is pressed before the window system has
    // activated it.
    QVERIFY(QTest::qWaitForWindowActive(&windows.Main()));
    struct Key {
        const char* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Ctrl+Q has to stay last, because it closes the window that the other keys are sent to.
    const Key keys[] = {
        {"OpenSceneAction", Qt::Key_O, Qt::ControlModifier},   {"OpenGameAction", Qt::Key_G, Qt::ControlModifier},
        {"ZoomInAction", Qt::Key_Plus, Qt::ControlModifier},   {"ZoomOutAction", Qt::Key_Minus, Qt::ControlModifier},
        {"ActualSizeAction", Qt::Key_0, Qt::ControlModifier},  {"NextSceneAction", Qt::Key_PageDown, Qt::NoModifier},
        {"PreviousSceneAction", Qt::Key_PageUp, Qt::NoModifier}, {"ReopenAction", Qt::Key_F5, Qt::NoModifier},
        {"EditModeAction", Qt::Key_E, Qt::NoModifier},          {"UndoAction", Qt::Key_Z, Qt::ControlModifier},
        {"RedoAction", Qt::Key_Y, Qt::ControlModifier},         {"SaveAction", Qt::Key_S, Qt::ControlModifier},
        {"SaveAsAction", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
        {"ClearSelectionAction", Qt::Key_Escape, Qt::NoModifier}, {"KeysAction", Qt::Key_F1, Qt::NoModifier},
        {"CloseAction", Qt::Key_Q, Qt::ControlModifier},
    };
    // Ctrl+O, Ctrl+G and Ctrl+Shift+S ask for a file; Ctrl+S writes the scene's own.
    for (int i = 0; i < 3; ++i) windows.Dialogs().Cancel();
    for (const Key& key : keys) {
        auto* action = windows.Find<QAction>(key.action);
        QVERIFY2(action != nullptr, key.action);
        // A new spy for each key starts at zero and is in place before the press, so both a key
        // that does nothing and one that fires twice are caught.
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(&windows.Main(), key.key, key.modifiers);
        QVERIFY2(triggered.count() == 1, qPrintable(QString("%1: %2 times").arg(key.action).arg(triggered.count())));
    }
    QVERIFY(!windows.Main().isVisible());
    QCOMPARE(windows.Dialogs().requests.size(), 3u);
    QVERIFY(!windows.Dialogs().unanswered);
}

// Each switch exists twice, in the menu and as a check box, and the two must agree in both
// directions: the action turns the box on, then the box turns the action off.
void TMenuAndPanelTest::menuSwitchesAreTheCheckBoxes() {
    ViewerWindows windows;
    const char* const pairs[][2] = {{"DrawRailsAction", "DrawRailsCheckBox"},
                                    {"DrawFacingsAction", "DrawFacingsCheckBox"},
                                    {"DrawHotspotsAction", "DrawHotspotsCheckBox"},
                                    {"DrawFeetAction", "DrawFeetCheckBox"},
                                    {"DrawActiveFacingsAction", "DrawActiveFacingsCheckBox"},
                                    {"DrawActiveHotspotsAction", "DrawActiveHotspotsCheckBox"},
                                    {"DrawActiveFeetAction", "DrawActiveFeetCheckBox"},
                                    {"ShowDEFAction", "ShowDEFCheckBox"}};
    for (const auto& pair : pairs) {
        auto* action = windows.Find<QAction>(pair[0]);
        QVERIFY2(action != nullptr && action->isCheckable() && !action->isChecked(), pair[0]);
        action->trigger();
        QVERIFY2(windows.Box(pair[1])->isChecked(), pair[1]);
        // This also leaves the switch off again, so that only the rails are turned on when the
        // drawing is checked below.
        windows.Box(pair[1])->setChecked(false);
        QVERIFY2(!action->isChecked(), pair[0]);
    }
    // What the menu switches on is drawn, as by the box.
    SceneFolder folder;
    // The hall is written for its background, which rails.def names as its own artbase.
    folder.WriteHall();
    windows.Main().OpenFile(folder.WriteScene("rails.def", "scenefile v5_00 artbase: \"rooms\\hall\" rails { (0, 5) (30, 5) }"));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    Trigger(windows.Main(), "DrawRailsAction");
    // The rail runs level from (0, 5) to (30, 5), so the pixel at (10, 5) lies on it and must have
    // the rail's colour.
    QCOMPARE(windows.Main().Picture().Pixel(10, 5), kRailColor);
}

// The two texts are recorded in the order shown: index 0 holds the keys, index 1 the text about
// the program.
void TMenuAndPanelTest::helpTellsTheKeysAndTheVersion() {
    ViewerWindows windows;
    Trigger(windows.Main(), "KeysAction");
    Trigger(windows.Main(), "AboutAction");
    QCOMPARE(windows.Dialogs().informations.size(), 2u);
    QCOMPARE(windows.Dialogs().informations[0].text, QString(kViewerKeysText));
    QVERIFY(windows.Dialogs().informations[0].text.contains("Ctrl+Q"));
    const QString about = windows.Dialogs().informations[1].text;
    // THARN_VERSION is joined to the texts beside it at compile time, so it must be a string
    // literal. The line break after it makes sure that the version ends there and is not just the
    // beginning of a longer one.
    QVERIFY(about.startsWith("ScenePeek " THARN_VERSION "\n"));
    QVERIFY(about.contains("MIT") && about.contains("Qt 6 (LGPL 3)"));
}

// Returns what qExec returns: 0 when all tests passed, otherwise the number that failed. No
// QApplication is made here, so the caller must have one before the tests create their windows.
int RunMenuAndPanelTests(int argc, char** argv) {
    TMenuAndPanelTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "MenuAndPanelTest.moc"
