// SPDX-License-Identifier: MIT
// The content window: shown and hidden with its check box, refreshed only at
// its showing and at a complete Open DEF.
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "scene/DEFExport.h"
#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/QtText.h"

namespace tharn::test {

namespace {

// Shows and hides the DEF content window through its check box in the main window and compares the
// memo's text with what ExportDEF makes of the current scene. Joined builds that expected text,
// turning Windows-1252 lines into one QString with newlines between them. Test slots build their
// own ViewerWindows, so no window or scene state passes from one to the next. To force a refresh a
// test clears the box and sets it again, as the memo otherwise keeps the text it last got.
// RunDEFContentTests gives the class to QTest, whose result counts the failures.
QString Joined(const TDEF& scene) {
    std::vector<std::string> lines;
    ExportDEF(scene, lines);
    QStringList joined;
    for (const std::string& line : lines) joined.append(FromWindows1252(line));
    return joined.join('\n');
}

}  // namespace

// QTest finds the private slots through the meta-object and runs them in the order declared here.
// Since the class stands in a source file, its moc output has to be included at the end of that
// file.
class TDEFShowFormTest : public QObject {
    Q_OBJECT

private slots:
    void checkingTheBoxShowsTheSceneText();
    void closingTheWindowClearsTheBoxAndCheckingShowsFreshText();
    void clearingTheBoxHidesTheWindowAndKeepsItsText();
    void completeOpenDEFRefreshesTheShownText();
    void typedTextIsReplacedAtTheNextRefresh();
    void firstShownCentredOverTheMainWindowThenKeepsItsPlace();
    void neverPlacedAboveOrLeftOfTheScreen();
    void closingTheMainWindowTakesTheContentWindowAlong();
};

void TDEFShowFormTest::checkingTheBoxShowsTheSceneText() {
    ViewerWindows windows;
    // The point is at the left end, half-way down a box 17 pixels high, where the indicator is.
    // Without a point QTest would click the middle of the widget.
    QTest::mouseClick(windows.Main().ShowDEFCheckBox(), Qt::LeftButton, {}, QPoint(5, 8));
    TDEFShowForm& content = windows.Content();
    QVERIFY(content.isVisible());
    // The main window has to stay usable while this one is open, or its check box could not hide
    // it again.
    QCOMPARE(content.windowModality(), Qt::NonModal);
    QCOMPARE(content.size(), QSize(665, 453));
    // The memo fills the width and leaves a strip of 4 pixels at the bottom: 453 - 4 = 449.
    QCOMPARE(windows.Memo()->geometry(), QRect(0, 0, 665, 449));
    QCOMPARE(windows.Memo()->font().pixelSize(), 13);
    QCOMPARE(windows.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(windows.Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(windows.Memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The initial value: 0 in place of each -1.
    QCOMPARE(windows.Memo()->toPlainText(), QString("scenefile v5_00\n\nscene: \n\nartbase: \"\"\n\n"
                                                    "frontscale: 0  backscale: 0\nfronty: 0  backy: 0\n\ndepths ()\n"));
    // The strip keeps its 4 pixels at a new size, 300 - 4 = 296. The comparison is retried because
    // the layout may follow the resize only once events are handled.
    content.resize(700, 300);
    QTRY_COMPARE(windows.Memo()->geometry(), QRect(0, 0, 700, 296));
}

void TDEFShowFormTest::closingTheWindowClearsTheBoxAndCheckingShowsFreshText() {
    ViewerWindows windows;
    QCheckBox* box = windows.Main().ShowDEFCheckBox();
    box->setChecked(true);
    QVERIFY(windows.Content().close());
    QVERIFY(!windows.Content().isVisible());
    QVERIFY(!box->isChecked());
    // Changing the state directly refreshes nothing, so the new name can reach the memo only if
    // checking the box exports the scene again.
    windows.State().CurrentDEF.scene = "fresh";
    box->setChecked(true);
    QVERIFY(windows.Content().isVisible());
    QCOMPARE(windows.Memo()->toPlainText(), Joined(windows.State().CurrentDEF));
}

void TDEFShowFormTest::clearingTheBoxHidesTheWindowAndKeepsItsText() {
    ViewerWindows windows;
    QCheckBox* box = windows.Main().ShowDEFCheckBox();
    box->setChecked(true);
    const QString shown = windows.Memo()->toPlainText();
    box->setChecked(false);
    QVERIFY(!windows.Content().isVisible());
    // Hiding does not empty the memo; its text is replaced at the next showing.
    QCOMPARE(windows.Memo()->toPlainText(), shown);
}

void TDEFShowFormTest::completeOpenDEFRefreshesTheShownText() {
    SceneFolder folder;
    const QString hall = folder.WriteHall();
    // This text parses, so CurrentDEF is replaced, but no file for the artbase "none" is written
    // in the folder.
    const QString broken = folder.WriteScene("broken.def", "scenefile v5_00 scene: broken artbase: \"none\"");
    ViewerWindows windows;
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    windows.Open(hall);
    QCOMPARE(windows.Memo()->toPlainText(), Joined(windows.State().CurrentDEF));
    QVERIFY(windows.Memo()->toPlainText().contains("scene: hall"));
    windows.Open(broken);  // the scene is replaced, but its background fails
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    // Opening stopped at the background, before the refresh, so the memo still shows hall while
    // CurrentDEF already holds broken. Clearing and setting the box then brings the two together.
    QVERIFY(windows.Memo()->toPlainText().contains("scene: hall"));
    windows.Main().ShowDEFCheckBox()->setChecked(false);
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    QVERIFY(windows.Memo()->toPlainText().contains("scene: broken"));
}

void TDEFShowFormTest::typedTextIsReplacedAtTheNextRefresh() {
    ViewerWindows windows;
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    const QString shown = windows.Memo()->toPlainText();
    QTest::keyClicks(windows.Memo(), "typed");
    QVERIFY(windows.Memo()->toPlainText() != shown);
    // Typing changes only the memo; nothing is read back into the scene.
    QCOMPARE(windows.State().CurrentDEF, TDEF{});
    windows.Main().ShowDEFCheckBox()->setChecked(false);
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    QCOMPARE(windows.Memo()->toPlainText(), shown);
}

void TDEFShowFormTest::firstShownCentredOverTheMainWindowThenKeepsItsPlace() {
    ViewerWindows windows;
    windows.Main().move(40, 30);
    QTRY_COMPARE(windows.Main().pos(), QPoint(40, 30));
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    const QPoint centre = windows.Content().frameGeometry().center();
    const QPoint main_centre = windows.Main().frameGeometry().center();
    // Halving odd widths and heights can shift a centre by a pixel on each axis, so a distance of
    // 2 is allowed.
    QVERIFY2((centre - main_centre).manhattanLength() <= 2, "centred over the main window");
    windows.Content().move(10, 20);
    QTRY_COMPARE(windows.Content().pos(), QPoint(10, 20));
    windows.Main().ShowDEFCheckBox()->setChecked(false);
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    QCOMPARE(windows.Content().pos(), QPoint(10, 20));
}

void TDEFShowFormTest::neverPlacedAboveOrLeftOfTheScreen() {
    ViewerWindows windows;
    windows.Main().resize(300, 200);
    windows.Main().move(-600, -500);
    QTRY_COMPARE(windows.Main().pos(), QPoint(-600, -500));
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    // The main window's centre is near (-450, -400), so a window of 665 x 453 centred there would
    // start near (-782, -626). Both coordinates are held at the screen's corner, which is asked
    // for because it need not be (0, 0).
    const QPoint screen_corner = windows.Main().screen()->geometry().topLeft();
    QCOMPARE(windows.Content().pos(), screen_corner);
}

void TDEFShowFormTest::closingTheMainWindowTakesTheContentWindowAlong() {
    ViewerWindows windows;
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    QVERIFY(windows.Main().close());
    QVERIFY(!windows.Content().isVisible());
    QVERIFY(windows.Main().ShowDEFCheckBox()->isChecked());  // its closing handler did not run
}

int RunDEFContentTests(int argc, char** argv) {
    TDEFShowFormTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "DEFContentTest.moc"
