// SPDX-License-Identifier: MIT
// The real main window under the offscreen platform: controls, Open DEF,
// the drawing check boxes, the pointer, the exports.
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <sys/stat.h>

#include "render/RasterPoints.h"
#include "render/ScenePicture.h"
#include "scene/DEFExport.h"
#include "viewer/MinimizeName.h"
#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/ViewerFonts.h"

namespace tharn::test {
namespace {

namespace fs = std::filesystem;

// The picture as the window's file tests see it: the BMP that Export BMP wrote.
Raster ReadBMP(const fs::path& path) {
    // Decodes the file through Qt, so the comparisons don't rest on the viewer's own reading of a
    // BMP. A file that cannot be decoded gives a default-constructed Raster and no failure here;
    // the caller's checks on size or pixels have to catch it.
    const DecodedBmp decoded = DecodeBmpWithQt(path);
    Raster raster;
    if (!decoded.ok) return raster;
    raster = Raster(decoded.width, decoded.height);
    // decoded.rgb holds the rows one after another, so in a picture 640 wide the pixel (3, 2) is
    // element 2 * 640 + 3 = 1283. The mask drops the top byte, leaving the plain 24-bit colour
    // that Raster compares by.
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x)
            raster.SetPixel(x, y, decoded.rgb[static_cast<std::size_t>(y * decoded.width + x)] & 0xFFFFFFu);
    return raster;
}

// The sizes are compared first, so that the loops below ask both pictures only for pixels that
// both have. Pictures of different size count as different even where their common part agrees.
bool SamePixels(const Raster& a, const Raster& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// The initial value's scene text, as Export DEF writes it.
const char* const kInitialSceneFile =
    "scenefile v5_00\r\n"
    "\r\n"
    "scene: \r\n"
    "\r\n"
    "artbase: \"\"\r\n"
    "\r\n"
    "frontscale: 0  backscale: 0\r\n"
    "fronty: 0  backy: 0\r\n"
    "\r\n"
    "depths ()\r\n"
    "\r\n";

}  // namespace

// QTest runs the private slots in the order of their declaration, and a slot whose name ends in
// _data fills the rows for the slot it is named after. Each test builds its own windows, and its
// own folder where it needs one, so none depends on what an earlier one left behind.
class TMainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheControlsOfTheTable_data();
    void startsWithTheControlsOfTheTable();
    void startsBlankWithEverythingCleared();
    void focusMovesInTheTabOrder();
    void resizingKeepsTheEdgesAndNeverScalesThePicture();
    void openDEFLoadsSceneAndBackgroundAndFitsTheWindow();
    void openDEFFindsTheBackgroundWithoutRegardToCase();
    void cancelledDialogsChangeNothing();
    void openDEFFailuresShowTheirBoxAndStop_data();
    void openDEFFailuresShowTheirBoxAndStop();
    void failedBackgroundKeepsTheOldPictureUnderTheNewCaption();
    void exceptionInAHandlerIsShownAndTheWindowGoesOn();
    void captionIsShortenedToTheWindowWidthLess200();
    void captionShowsTheFileNameAsItStands();
    void checkBoxesRedrawAtEveryChangeOfState();
    void pointerMovesHighlightAndNameTheHotspots();
    void pointerMovesWithAButtonHeldReachBeyondThePicture();
    void pictureIsShownOneToOneFromTheTopLeft();
    void exportDEFBeforeAnyOpenWritesTheInitialValue();
    void exportDEFWritesTheSceneAsItNowStands();
    void exportDEFThatCannotCreateShowsItsBox();
    void exportDEFFailingHalfwayKeepsTheOldFile();
    void exportBMPWritesThePictureAsLastDrawn();
    void exportBMPFailureIsShownAndTheWindowGoesOn();
    void exportBMPFailingHalfwayKeepsTheOldFile();
    void tharnSceneRenderDrawsTheSamePixels();
};

// Each row is one control: its object name, its Qt class, its geometry relative to its parent, and
// its caption. The test slot runs once per row, with new windows each time, so one misplaced
// control does not hide the others.
void TMainFormTest::startsWithTheControlsOfTheTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // The values are turned into QString here because QTest requires the type streamed into a row
    // to be exactly the type its column was declared with.
    auto row = [](const char* name, const char* kind, QRect geometry, const char* caption) {
        QTest::newRow(name) << QString(name) << QString(kind) << geometry << QString(caption);
    };
    // The rows fit together: the panel's 160 and the bevel's 2 put the picture at x = 162, and 162
    // + 640 gives the status bar's width of 802. The status bar starts at 480, below the panel,
    // the bevel and the picture.
    row("LeftPanel", "QFrame", {0, 0, 160, 480}, "");
    row("OpenDEFButton", "QPushButton", {8, 8, 75, 25}, "&Open DEF");
    row("ExportDEFButton", "QPushButton", {8, 40, 75, 25}, "Export &DEF");
    row("ExportBMPButton", "QPushButton", {8, 72, 75, 25}, "Export &BMP");
    // A label is as wide as described, or as its text where the font needs more.
    const QFontMetrics metrics(FormFont());
    // With a wide font the text's advance replaces the 50 pixels, so the expected width follows
    // the font found on the machine that runs the test.
    row("Label1", "QLabel", {8, 120, std::max(50, metrics.horizontalAdvance("Draw all ...")), 13}, "Draw all ...");
    row("DrawRailsCheckBox", "QCheckBox", {8, 136, 97, 17}, "... rails");
    row("DrawFacingsCheckBox", "QCheckBox", {8, 152, 97, 17}, "... facings");
    row("DrawHotspotsCheckBox", "QCheckBox", {8, 168, 97, 17}, "... hotspots");
    row("DrawFeetCheckBox", "QCheckBox", {8, 184, 97, 17}, "... feet positions");
    row("Label2", "QLabel", {8, 216, std::max(69, metrics.horizontalAdvance("Draw active ...")), 13}, "Draw active ...");
    row("DrawActiveFacingsCheckBox", "QCheckBox", {8, 232, 97, 17}, "... facings");
    row("DrawActiveHotspotsCheckBox", "QCheckBox", {8, 248, 97, 17}, "... hotspots");
    row("DrawActiveFeetCheckBox", "QCheckBox", {8, 264, 97, 17}, "... feet positions");
    row("ShowDEFCheckBox", "QCheckBox", {8, 296, 113, 17}, "Show DEF content");
    row("LeftBevel", "QFrame", {160, 0, 2, 480}, "");
    // The class name carries its namespace, because inherits() compares with the name in the
    // meta-object, which is the qualified one.
    row("Image", "tharn::TPictureView", {162, 0, 640, 480}, "");
    row("StatusBar", "QStatusBar", {0, 480, 802, 19}, "");
}

void TMainFormTest::startsWithTheControlsOfTheTable() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    ViewerWindows windows;
    QWidget* control = windows.Main().findChild<QWidget*>(name);
    // QVERIFY2 returns from the test when the control is missing, so the lines below can use the
    // pointer.
    QVERIFY2(control != nullptr, qPrintable(name));
    // inherits() also accepts a class derived from the named one, so a control may be a subclass
    // without breaking its row.
    QVERIFY(control->inherits(kind.toLatin1().constData()));
    QCOMPARE(control->geometry(), geometry);
    // QAbstractButton covers the push buttons and the check boxes alike. For the frames, the
    // picture and the status bar neither cast succeeds, and their empty caption is not compared.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
    // The panel's children are told apart by their left edge alone: the table places them at x =
    // 8, while the direct children of the client area start at 0, 160 or 162. A new row with
    // another left edge inside the panel would need a different rule here.
    const bool in_panel = geometry.left() == 8;
    QCOMPARE(control->parentWidget()->objectName(), in_panel ? QString("LeftPanel") : QString("ClientArea"));
}

void TMainFormTest::startsBlankWithEverythingCleared() {
    ViewerWindows windows;
    TMainForm& form = windows.Main();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString("ScenePeek"));
    // 802 is 160 + 2 + 640, and 499 is the picture's 480 plus the status bar's 19.
    QCOMPARE(form.ClientSize(), QSize(802, 499));
    // The menu bar lies above the client area, outside it.
    QCOMPARE(form.size(), QSize(802, 499 + TMainForm::kMenuBarHeight));
    QCOMPARE(windows.Find<QWidget>("ClientArea")->geometry(), QRect(0, TMainForm::kMenuBarHeight, 802, 499));
    QCOMPARE(windows.Find<QWidget>("MenuBar")->geometry(), QRect(0, 0, 802, TMainForm::kMenuBarHeight));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    for (QCheckBox* box : form.findChildren<QCheckBox*>()) QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(form.StatusText(), QString());
    QVERIFY(!windows.Find<QStatusBar>("StatusBar")->isSizeGripEnabled());
    QCOMPARE(form.Picture().Width(), 640);
    QCOMPARE(form.Picture().Height(), 480);
    QCOMPARE(PaintedPixels(form.Picture()).size(), 0u);
    // The content window exists from the start but stays hidden, so its caption can already be
    // checked.
    QVERIFY(!windows.Content().isVisible());
    QCOMPARE(windows.Content().windowTitle(), QString("DEF content"));
}

// The order is not the one on the screen: Export DEF lies second in the panel but comes after the
// "Draw active ..." boxes, and Export BMP comes last. The eleven names give ten neighbouring
// pairs; the step from the last back to the first is not checked.
void TMainFormTest::focusMovesInTheTabOrder() {
    ViewerWindows windows;
    const char* const order[] = {"OpenDEFButton",        "DrawRailsCheckBox",          "DrawFacingsCheckBox",
                                 "DrawHotspotsCheckBox", "DrawFeetCheckBox",           "DrawActiveFacingsCheckBox",
                                 "DrawActiveHotspotsCheckBox", "DrawActiveFeetCheckBox", "ExportDEFButton",
                                 "ShowDEFCheckBox",      "ExportBMPButton"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // The focus chain also links widgets that Tab passes over, such as labels and frames, so
        // the loop goes on to the next one whose policy accepts Tab.
        QWidget* next = windows.Find<QWidget>(order[i - 1])->nextInFocusChain();
        while (next != nullptr && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        QVERIFY(next != nullptr);
        QCOMPARE(next->objectName(), QString(order[i]));
    }
}

void TMainFormTest::resizingKeepsTheEdgesAndNeverScalesThePicture() {
    ViewerWindows windows;
    windows.Main().resize(900, 600 + TMainForm::kMenuBarHeight);
    // The resize may take effect only once events are processed, so the check is retried until the
    // size arrives. The geometries below are read after it and need no waiting.
    QTRY_COMPARE(windows.Main().ClientSize(), QSize(900, 600));
    QCOMPARE(windows.Find<QWidget>("LeftPanel")->geometry(), QRect(0, 0, 160, 581));
    QCOMPARE(windows.Find<QWidget>("LeftBevel")->geometry(), QRect(160, 0, 2, 581));
    // The picture area takes what the fixed parts leave: 900 - 162 = 738 across and 600 - 19 = 581
    // down.
    QCOMPARE(windows.Find<QWidget>("Image")->geometry(), QRect(162, 0, 738, 581));
    QCOMPARE(windows.Find<QWidget>("StatusBar")->geometry(), QRect(0, 581, 900, 19));
    QCOMPARE(windows.Find<QWidget>("OpenDEFButton")->geometry(), QRect(8, 8, 75, 25));
    // Only the area around the picture grew; the raster keeps its 640 x 480 and is not redrawn to
    // the new size.
    QCOMPARE(windows.Main().Picture().Width(), 640);
    QCOMPARE(windows.Main().Picture().Height(), 480);
}

void TMainFormTest::openDEFLoadsSceneAndBackgroundAndFitsTheWindow() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    ViewerWindows windows;
    windows.Open(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("hall"));
    QCOMPARE(windows.State().CurrentDEF.hotspots.size(), std::size_t{3});
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));  // 320 + 162, 200 + 19
    QCOMPARE(windows.Find<QWidget>("Image")->size(), QSize(320, 200));
    QCOMPARE(windows.Main().Picture().Width(), 320);
    QCOMPARE(windows.Main().Picture().Height(), 200);
    const TTPicture background = HallBackground();
    // A sample is enough here: steps of 7 and 5 give 29 rows of 64 points, 1856 comparisons in
    // place of 64000.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 5) QCOMPARE(windows.Main().Picture().Pixel(x, y), background.ColorAt(x, y));
    // Only the beginning is checked, because the path after it may be shortened to the window's
    // width; captionIsShortenedToTheWindowWidthLess200 covers the rest.
    QVERIFY(windows.Main().windowTitle().startsWith("ScenePeek - "));

    // The dialog was asked as the table says, and keeps the name for next time.
    const TFakeDialogs::Request& asked = windows.Dialogs().requests.at(0);
    QCOMPARE(asked.setup.name, QString("DEFOpenDialog"));
    QCOMPARE(asked.setup.mode, FileDialogMode::Open);
    QCOMPARE(asked.setup.default_suffix, QString("def"));
    QCOMPARE(asked.setup.filters, QStringList({"DEF file (*.def)", "All files (*)"}));
    QCOMPARE(asked.offered_name, QString());
    windows.Dialogs().Cancel();
    // This click appends a second request to the vector that "asked" refers into. The append may
    // move the elements, so "asked" must not be used from here on.
    windows.Click("OpenDEFButton");
    QCOMPARE(windows.Dialogs().requests.at(1).offered_name, scene);
}

void TMainFormTest::openDEFFindsTheBackgroundWithoutRegardToCase() {
    SceneFolder folder;
    // The file's name differs in case from the rooms/hall.tt that the hall scene leads to. On a
    // file system that ignores case the open succeeds anyway, so the test has its full force only
    // where case counts.
    folder.WriteBackground("ROOMS/Hall.TT", HallBackground());
    const QString scene = folder.WriteScene("hall.def", kHallScene);
    ViewerWindows windows;
    windows.Open(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Main().Picture().Width(), 320);
}

void TMainFormTest::cancelledDialogsChangeNothing() {
    SceneFolder folder;
    ViewerWindows windows;
    for (const char* button : {"OpenDEFButton", "ExportDEFButton", "ExportBMPButton"}) {
        // One cancel is queued for each click. With an empty queue the fake would also answer
        // false, but it would mark the dialog as unanswered.
        windows.Dialogs().Cancel();
        windows.Click(button);
    }
    QCOMPARE(windows.Dialogs().requests.size(), 3u);
    QCOMPARE(windows.Dialogs().requests[1].setup.name, QString("DEFSaveDialog"));
    QCOMPARE(windows.Dialogs().requests[2].setup.name, QString("BMPSaveDialog"));
    QCOMPARE(windows.Dialogs().requests[2].setup.default_suffix, QString("bmp"));
    QCOMPARE(windows.Dialogs().requests[2].setup.filters,
             QStringList({"BMP file (*.bmp)", "PNG file (*.png)", "All files (*)"}));
    QCOMPARE(windows.Dialogs().errors, QStringList());
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek"));
    // A cancelled open or export leaves the scene equal to a freshly constructed one.
    QCOMPARE(windows.State().CurrentDEF, TDEF{});
    QCOMPARE(ListTree(folder.Path()).size(), 0u);
}

// Each row: the scene file's text (empty: no file), what lies at
// rooms/hall.tt, the box's text with {dir} for the folder, and whether the
// scene was replaced.
void TMainFormTest::openDEFFailuresShowTheirBoxAndStop_data() {
    // The two flags tell how far the open got before it stopped. The scene is replaced during
    // parsing and the caption is set after it, so a row may have neither, the scene alone, or
    // both, but not the caption alone.
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("scene_replaced");
    QTest::addColumn<bool>("caption_set");
    const QString hall = QString::fromLatin1(kHallScene.c_str());
    QTest::newRow("no scene file") << "" << "good" << "Could not open {dir}/hall.def." << false << false;
    // The text is a lone line break, because an empty string in this column means that no file is
    // written at all.
    QTest::newRow("empty scene file") << "\n" << "good" << "Error parsing {dir}/hall.def." << false << false;
    // The parser stores values as it reads them: "scene: x" has already replaced the old name when
    // the 7 after "artbase:" is rejected. The open stops there, before the caption is set.
    QTest::newRow("error after the header") << "scenefile v5_00 scene: x artbase: 7" << "good"
                                            << "Error parsing {dir}/hall.def." << true << false;
    // From here on, apart from the row whose scene is a FIFO, the scene parses and only the
    // background fails, so the new scene and the caption both stay.
    QTest::newRow("no background") << hall << "none" << "Could not open {dir}/rooms/hall.tt." << true << true;
    // The background's name is the artbase with ".tt" added, so an empty artbase leads to a file
    // called just ".tt" in the scene's folder. The good background at rooms/hall.tt is not tried
    // in its place.
    QTest::newRow("empty artbase") << "scenefile v5_00 artbase: \"\"" << "good" << "Could not open {dir}/.tt."
                                   << true << true;
    QTest::newRow("not a TT file") << hall << "short" << "{dir}/rooms/hall.tt is not a valid TT file." << true << true;
    QTest::newRow("tile missing") << hall << "cut" << "Error loading {dir}/rooms/hall.tt." << true << true;
    // A FIFO is a file that cannot be opened; the window never waits on it.
    QTest::newRow("scene is a FIFO") << "fifo" << "good" << "Could not open {dir}/hall.def." << false << false;
    QTest::newRow("background is a FIFO") << hall << "fifo" << "Could not open {dir}/rooms/hall.tt." << true << true;
}

// Puts the row's files in place, opens the scene and compares what was shown and what changed.
// {dir} is replaced by PathOf("") less its last character, the trailing separator, since the row's
// text brings its own slash.
void TMainFormTest::openDEFFailuresShowTheirBoxAndStop() {
    QFETCH(QString, scene);
    QFETCH(QString, background);
    QFETCH(QString, message);
    QFETCH(bool, scene_replaced);
    QFETCH(bool, caption_set);
#ifdef _WIN32
    if (scene == "fifo" || background == "fifo") QSKIP("POSIX only: FIFOs");
#endif
    SceneFolder folder;
#ifndef _WIN32
    // Reading from a FIFO without a writer would normally block in the open, so a viewer that
    // simply opened the file would hang this test instead of failing it.
    if (scene == "fifo") QCOMPARE(::mkfifo((folder.Path() / "hall.def").c_str(), 0666), 0);
    if (background == "fifo") {
        fs::create_directories(folder.Path() / "rooms");
        QCOMPARE(::mkfifo((folder.Path() / "rooms/hall.tt").c_str(), 0666), 0);
    }
#endif
    // A scene that is a FIFO must not be written as well: opening the FIFO for writing would wait
    // for a reader. An empty text leaves hall.def missing, which is what the first row needs.
    if (scene != "fifo" && !scene.isEmpty()) folder.WriteScene("hall.def", scene.toLatin1().toStdString());
    if (background == "good") folder.WriteBackground("rooms/hall.tt", HallBackground());
    if (background == "short") {
        fs::create_directories(folder.Path() / "rooms");
        WriteFileBytes(folder.Path() / "rooms/hall.tt", Bytes(1055, 0x20));
    }
    if (background == "cut") folder.WriteBackground("rooms/hall.tt", HallBackground(), 1);

    ViewerWindows windows;
    // A marker that none of the rows' scenes uses as its name, so any replaced scene shows, even
    // one whose own name is empty.
    windows.State().CurrentDEF.scene = "before";
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    // The text and the picture are copied after the check box has been set and before the open, so
    // that the comparisons below see only what the open changed.
    const QString shown_text = windows.Memo()->toPlainText();
    const Raster picture_before = windows.Main().Picture();
    windows.Open(folder.PathOf("hall.def"));

    // Messages name the files with the system's own separators.
    QCOMPARE(windows.Dialogs().errors,
             QStringList({QDir::toNativeSeparators(QString(message).replace("{dir}", folder.PathOf("").chopped(1)))}));
    // Both sides are booleans: the row passes when "was it replaced" equals what the table says,
    // so an unexpected replacement fails just like a missing one.
    QCOMPARE(windows.State().CurrentDEF.scene != "before", scene_replaced);
    QCOMPARE(windows.Main().windowTitle() != "ScenePeek", caption_set);
    // The window takes the background's size only after a successful load, so it still has its
    // starting size here.
    QCOMPARE(windows.Main().ClientSize(), QSize(802, 499));
    QVERIFY(SamePixels(windows.Main().Picture(), picture_before));
    QCOMPARE(windows.Memo()->toPlainText(), shown_text);
    QVERIFY(windows.State().Background.Empty());
}

void TMainFormTest::failedBackgroundKeepsTheOldPictureUnderTheNewCaption() {
    SceneFolder folder;
    const QString first = folder.WriteHall();
    // The rail runs along y = 5 from x = 0 to x = 30. The pixel (10, 5) is therefore on it and
    // (10, 6) just below it, which is what the last two checks look at.
    const QString second = folder.WriteScene("other.def", "scenefile v5_00 artbase: \"missing\" rails { (0, 5) (30, 5) }");
    ViewerWindows windows;
    windows.Open(first);
    const Raster picture_before = windows.Main().Picture();
    windows.Open(second);
    QCOMPARE(windows.Dialogs().errors, QStringList({"Could not open " + folder.PathOf("missing.tt") + "."}));
    QVERIFY(windows.Main().windowTitle().endsWith("other.def"));
    // Still the first scene's size: 320 + 162 by 200 + 19.
    QCOMPARE(windows.Main().ClientSize(), QSize(482, 219));
    QVERIFY(SamePixels(windows.Main().Picture(), picture_before));
    // The next redraw draws the kept background with the new scene's rails.
    windows.Box("DrawRailsCheckBox")->setChecked(true);
    QCOMPARE(windows.Main().Picture().Pixel(10, 5), kRailColor);
    QCOMPARE(windows.Main().Picture().Pixel(10, 6), HallBackground().ColorAt(10, 6));
}

void TMainFormTest::exceptionInAHandlerIsShownAndTheWindowGoesOn() {
    SceneFolder folder;
    // "scene: s" stands before the lone minus sign, so the name is already stored when the
    // conversion of frontscale throws. That is why the scene is "s" below while the caption is
    // still the bare program name.
    const QString broken = folder.WriteScene("broken.def", "scenefile v5_00 scene: s frontscale: -");
    const QString hall = folder.WriteHall();
    ViewerWindows windows;
    windows.Open(broken);
    // A numeral that cannot be converted is named with its file, as tharn names it.
    QCOMPARE(windows.Dialogs().errors, QStringList({broken + ": '-' is not a valid integer value"}));
    QCOMPARE(windows.State().CurrentDEF.scene, std::string("s"));
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek"));
    windows.Open(hall);
    // Still the one error from the broken file: the second open added none.
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    QCOMPARE(windows.Main().Picture().Width(), 320);
}

void TMainFormTest::captionIsShortenedToTheWindowWidthLess200() {
    SceneFolder folder;
    const std::string deep =
        "a-rather-long-folder-name/another-long-folder-name/yet-another-folder/and-one-more-folder/"
        "so-that-the-whole-name-is-wider-than-six-hundred-pixels/";
    fs::create_directories(folder.Path() / deep / "rooms");
    // A small background, 40 x 30, so that the first open makes the window very narrow for the
    // second one.
    WriteFileBytes(folder.Path() / deep / "rooms/hall.tt", EncodeTT(PatternPicture(40, 30, 8, 8)));
    const QString scene = folder.WriteScene(deep + "hall.def", kHallScene);
    ViewerWindows windows;
    const QFontMetrics metrics(windows.Main().font());
    // Works out the expected caption with the same MinimizeName and the window's own font,
    // measuring text in pixels. This checks which limit the window passes in, not how the
    // shortening itself works.
    auto expected = [&](int limit) {
        return "ScenePeek - " + QString::fromStdString(MinimizeName(scene.toStdString(), limit, [&](std::string_view text) {
                   return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
               }));
    };
    windows.Open(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    // Guards the test itself: if the path fitted into 602 pixels unshortened, the next check would
    // pass without showing anything.
    QVERIFY(expected(802 - 200) != "ScenePeek - " + scene);
    QCOMPARE(windows.Main().windowTitle(), expected(802 - 200));
    // The limit is the outer width before the window took the background's
    // size: 40 + 162 = 202 now, so 2 pixels are left and the bare name shows.
    QCOMPARE(windows.Main().ClientSize(), QSize(202, 49));
    windows.Open(scene);
    QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek - hall.def"));

    SceneFolder short_folder;
    const QString near = short_folder.WriteHall();
    // A new window is needed, because the first one is only 202 wide by now and would shorten even
    // a short path.
    ViewerWindows fresh;
    fresh.Open(near);
    QCOMPARE(fresh.Main().windowTitle(), "ScenePeek - " + near);
}

// What the window system shows, not only what the window was given.
void TMainFormTest::captionShowsTheFileNameAsItStands() {
#ifdef _WIN32
    QSKIP("POSIX only: a file name with \"*\" (Qt's mark of a changed file in a caption)");
#endif
    SceneFolder folder;
    folder.WriteBackground("rooms/hall.tt", HallBackground());
    // Qt takes "[*]" in a caption as the place of its mark for unsaved changes and leaves it out
    // while the window is unmodified. A file name containing it must therefore be escaped to be
    // shown as it stands.
    const QString scene = folder.WriteScene("a[*]b&c.def", kHallScene);
    ViewerWindows windows;
    windows.Open(scene);
    QCOMPARE(windows.Dialogs().errors, QStringList());
    // The native window exists only after the widget has been created on the platform; without it
    // there is no title to read.
    QVERIFY(windows.Main().windowHandle() != nullptr);
    QCOMPARE(windows.Main().windowHandle()->title(), "ScenePeek - " + scene);
}

void TMainFormTest::checkBoxesRedrawAtEveryChangeOfState() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Open(folder.WriteHall());
    // A reference, so each read below sees the picture as last redrawn. A copy, like
    // picture_before in other tests, would stay as it was at this point.
    const Raster& picture = windows.Main().Picture();
    const TColorRGB plain = HallBackground().ColorAt(100, 40);

    // A real click on the mark at the box's left, half way down its height of 17. The change by
    // code below must redraw as well, so the redraw has to hang on the state and not on the click.
    QTest::mouseClick(windows.Box("DrawHotspotsCheckBox"), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(windows.Box("DrawHotspotsCheckBox")->isChecked());
    QCOMPARE(picture.Pixel(100, 40), kHotspotColor);
    windows.Box("DrawHotspotsCheckBox")->setChecked(false);  // by code
    QCOMPARE(picture.Pixel(100, 40), plain);

    struct BoxPixel {
        const char* box;
        int x, y;
        TColorRGB color;
    };
    for (const BoxPixel& check : {BoxPixel{"DrawRailsCheckBox", 20, 180, kRailColor},
                                  BoxPixel{"DrawFacingsCheckBox", 116, 45, kFacingColor},
                                  BoxPixel{"DrawFeetCheckBox", 115, 150, kFeetColor}}) {
        // The colour is read before the box is checked, so switching it off must bring back
        // exactly what was there, whatever the pixel showed.
        const TColorRGB before = picture.Pixel(check.x, check.y);
        windows.Box(check.box)->setChecked(true);
        QCOMPARE(picture.Pixel(check.x, check.y), check.color);
        windows.Box(check.box)->setChecked(false);
        QCOMPARE(picture.Pixel(check.x, check.y), before);
    }

    // A "Draw active ..." box redraws without highlights until the pointer moves.
    windows.Box("DrawActiveHotspotsCheckBox")->setChecked(true);
    // The pointer is inside the hotspot whose corner (100, 40) is checked, so its outline takes
    // the active colour.
    windows.MovePointer(105, 42);
    QCOMPARE(picture.Pixel(100, 40), kActiveHotspotColor);
    windows.Box("DrawActiveFeetCheckBox")->setChecked(true);
    // Checking the second box redrew the picture: the hotspot's highlight is gone and the feet
    // have none yet.
    QCOMPARE(picture.Pixel(100, 40), plain);
    QCOMPARE(picture.Pixel(115, 150), HallBackground().ColorAt(115, 150));
    // The same position again, and yet both highlights appear: a move is handled even when the
    // coordinates have not changed since the last one.
    windows.MovePointer(105, 42);
    QCOMPARE(picture.Pixel(100, 40), kActiveHotspotColor);
    QCOMPARE(picture.Pixel(115, 150), kActiveFeetColor);
}

void TMainFormTest::pointerMovesHighlightAndNameTheHotspots() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Open(folder.WriteHall());
    windows.MovePointer(120, 45);
    QCOMPARE(windows.Main().StatusText(), QString("X: 120, Y: 45 door (with) [use]"));
    // This point lies in both hotspots, so both are named one after the other. The second covers
    // 125 to 140 across and 45 to 60 down.
    windows.MovePointer(127, 47);
    QCOMPARE(windows.Main().StatusText(), QString::fromUtf8("X: 127, Y: 47 door (with) [use] café (ÄÖÜß) [€]"));
    windows.MovePointer(130, 50);
    QCOMPARE(windows.Main().StatusText(), QString::fromUtf8("X: 130, Y: 50 door (with) [use] café (ÄÖÜß) [€]"));
    // One pixel below the second hotspot's lower edge at 60, and outside the first as well, so
    // only the coordinates remain.
    windows.MovePointer(131, 61);
    QCOMPARE(windows.Main().StatusText(), QString("X: 131, Y: 61"));

    windows.Box("DrawActiveHotspotsCheckBox")->setChecked(true);
    windows.Box("DrawActiveFacingsCheckBox")->setChecked(true);
    QCOMPARE(windows.Main().StatusText(), QString("X: 131, Y: 61"));  // only pointer passes write it
    windows.MovePointer(127, 47);
    const Raster& picture = windows.Main().Picture();
    QCOMPARE(picture.Pixel(100, 40), kActiveHotspotColor);
    QCOMPARE(picture.Pixel(140, 60), kActiveHotspotColor);
    QCOMPARE(picture.Pixel(114, 45), kActiveFacingColor);
    // QTest's own pointer reaches the same handler.
    windows.Main().move(50, 60);
    // The window's move and the mouse move below may arrive only when events are processed, so
    // both checks are retried.
    QTRY_COMPARE(windows.Main().pos(), QPoint(50, 60));
    QTest::mouseMove(windows.Image(), QPoint(5, 6));
    QTRY_COMPARE(windows.Main().StatusText(), QString("X: 5, Y: 6 "));
    // Leaving the hotspots takes their highlight away: the pixel shows the background again.
    QCOMPARE(picture.Pixel(100, 40), HallBackground().ColorAt(100, 40));
}

void TMainFormTest::pointerMovesWithAButtonHeldReachBeyondThePicture() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Open(folder.WriteHall());
    // While a button is held, Qt goes on sending moves to the widget where it was pressed, even
    // from outside it. The coordinates are shown as they come, negative or past the width of 320,
    // and are not clamped.
    windows.MovePointer(-3, -12, Qt::LeftButton);
    QCOMPARE(windows.Main().StatusText(), QString("X: -3, Y: -12"));
    windows.MovePointer(500, 5, Qt::LeftButton);
    QCOMPARE(windows.Main().StatusText(), QString("X: 500, Y: 5"));
}

void TMainFormTest::pictureIsShownOneToOneFromTheTopLeft() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Open(folder.WriteHall());
    windows.Box("DrawHotspotsCheckBox")->setChecked(true);
    windows.Main().resize(700, 400 + TMainForm::kMenuBarHeight);  // the picture area is now larger than the picture
    // 700 - 162 = 538 and 400 - 19 = 381, both larger than the 320 x 200 picture.
    QTRY_COMPARE(windows.Image()->size(), QSize(538, 381));
    const QImage shown = windows.Image()->grab().toImage();
    const Raster& picture = windows.Main().Picture();
    for (int y = 0; y < picture.Height(); y += 3)
        for (int x = 0; x < picture.Width(); x += 3)
            QCOMPARE(shown.pixel(x, y) & 0xFFFFFFu, picture.Pixel(x, y));
    // Checked on its own because the loop's steps of 3 pass over x = 100.
    QCOMPARE(shown.pixel(100, 40) & 0xFFFFFFu, kHotspotColor);
    // A point beyond the picture shows the window's background, so the picture is neither
    // stretched nor repeated. No mask is needed: both values carry a full alpha byte.
    QCOMPARE(shown.pixel(400, 300), windows.Image()->palette().color(QPalette::Window).rgb());
}

void TMainFormTest::exportDEFBeforeAnyOpenWritesTheInitialValue() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Dialogs().Answer(folder.PathOf("out.def"));
    windows.Click("ExportDEFButton");
    QCOMPARE(windows.Dialogs().errors, QStringList());
    // Compared as bytes, so the CR LF line ends count too.
    QCOMPARE(ReadFileBytes(folder.Path() / "out.def"), ToBytes(kInitialSceneFile));
    QCOMPARE(windows.Dialogs().requests[0].setup.mode, FileDialogMode::Save);
    QCOMPARE(windows.Dialogs().requests[0].setup.default_suffix, QString("def"));
    QCOMPARE(ListTree(folder.Path()), std::vector<std::string>{"out.def"});
}

void TMainFormTest::exportDEFWritesTheSceneAsItNowStands() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    // The old file is longer than the new text, so an export that wrote over its beginning without
    // replacing it would leave x characters at the end.
    WriteFileText(folder.Path() / "out.def", std::string(5000, 'x'));
    ViewerWindows windows;
    windows.Main().ShowDEFCheckBox()->setChecked(true);
    const QString shown_text = windows.Memo()->toPlainText();
    windows.State().CurrentDEF.scene = "changed";  // not refreshed by the export
    windows.Dialogs().Answer(folder.PathOf("out.def"));
    windows.Click("ExportDEFButton");
    std::vector<std::string> lines;
    // The expected file is built from the same ExportDEF that the lines in State() are compared
    // with; the test adds only the CR LF after each line.
    ExportDEF(windows.State().CurrentDEF, lines);
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    QCOMPARE(ReadFileBytes(folder.Path() / "out.def"), ToBytes(expected));
    QCOMPARE(windows.State().DEFText, lines);
    // The export refreshed DEFText but not the content window, which still shows the text from
    // before the scene was changed.
    QCOMPARE(windows.Memo()->toPlainText(), shown_text);

    windows.Open(scene);
    windows.Dialogs().Answer(folder.PathOf("again.def"));
    windows.Click("ExportDEFButton");
    // The save dialog keeps its own last name: it offers out.def although hall.def was opened in
    // between.
    QCOMPARE(windows.Dialogs().requests.back().offered_name, folder.PathOf("out.def"));
    const Bytes again = ReadFileBytes(folder.Path() / "again.def");
    const std::string written(again.begin(), again.end());
    // The game's own bytes go back into the file unchanged, not as UTF-8. What the status bar
    // shows as é and € is written as E9 and 80, and Ä, Ö, Ü and ß as 01, 03, 04 and 05.
    QVERIFY(written.find("\t{ 125, 45, 140, 60, name: \"caf\xE9\", verb: \"\x80\", prep: \"\x01\x03\x04\x05\",\r\n") !=
            std::string::npos);
}

void TMainFormTest::exportDEFThatCannotCreateShowsItsBox() {
    SceneFolder folder;
    ViewerWindows windows;
    const QString target = folder.PathOf("missing/out.def");
    windows.Dialogs().Answer(target);
    windows.Click("ExportDEFButton");
    QCOMPARE(windows.Dialogs().errors, QStringList({"Could not write to file " + target + "."}));
    // A folder in the place of the target is the second way in which the file cannot be created,
    // and it gets the same text as the missing folder.
    fs::create_directories(folder.Path() / "dir.def");
    windows.Dialogs().Answer(folder.PathOf("dir.def"));
    windows.Click("ExportDEFButton");
    QCOMPARE(windows.Dialogs().errors.size(), 2);
    QCOMPARE(windows.Dialogs().errors[1], "Could not write to file " + folder.PathOf("dir.def") + ".");
}

// A write that fails half-way (here: past the process's file size limit)
// must leave the old file whole and no temporary file behind.
void TMainFormTest::exportDEFFailingHalfwayKeepsTheOldFile() {
#ifdef _WIN32
    QSKIP("POSIX only: a process's file size limit");
#else
    SceneFolder folder;
    const std::string old_text = "scenefile v5_00\r\nscene: precious\r\n";
    WriteFileText(folder.Path() / "scene.def", old_text);
    ViewerWindows windows;
    windows.Dialogs().Answer(folder.PathOf("scene.def"));

    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, which the export can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 40;  // the initial value's text has 105 bytes
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    windows.Click("ExportDEFButton");
    // Restored before anything is checked: a failing QCOMPARE returns from the test at once and
    // would otherwise leave the limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    QCOMPARE(windows.Dialogs().errors.size(), 1);
    // "FILE: REASON", the reason in the system's words ("File too large").
    QVERIFY2(windows.Dialogs().errors[0].startsWith(folder.PathOf("scene.def") + ": ") &&
                 windows.Dialogs().errors[0].size() > folder.PathOf("scene.def").size() + 2,
             qPrintable(windows.Dialogs().errors[0]));
    QCOMPARE(ReadFileBytes(folder.Path() / "scene.def"), ToBytes(old_text));
    // The list of the folder shows that no temporary file was left beside the old one.
    QCOMPARE(ListTree(folder.Path()), std::vector<std::string>{"scene.def"});
    // The window goes on: the same export now succeeds.
    windows.Dialogs().Answer(folder.PathOf("scene.def"));
    windows.Click("ExportDEFButton");
    QCOMPARE(ReadFileBytes(folder.Path() / "scene.def"), ToBytes(kInitialSceneFile));
#endif
}

void TMainFormTest::exportBMPWritesThePictureAsLastDrawn() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Dialogs().Answer(folder.PathOf("blank.bmp"));
    windows.Click("ExportBMPButton");
    const Raster blank = ReadBMP(folder.Path() / "blank.bmp");
    QCOMPARE(blank.Width(), 640);
    QCOMPARE(blank.Height(), 480);
    QCOMPARE(PaintedPixels(blank).size(), 0u);
    const Bytes bytes = ReadFileBytes(folder.Path() / "blank.bmp");
    // 54 bytes of headers and 480 rows of 640 * 3 = 1920 bytes make 921654. A row length of 1920
    // is a multiple of 4, so the rows need no padding.
    QCOMPARE(bytes.size(), 54u + 640u * 3u * 480u);
    QCOMPARE(int{bytes[28]}, 24);  // bits per pixel

    windows.Open(folder.WriteHall());
    windows.Box("DrawHotspotsCheckBox")->setChecked(true);
    windows.Box("DrawActiveFacingsCheckBox")->setChecked(true);
    windows.MovePointer(120, 45);
    windows.Dialogs().Answer(folder.PathOf("lit.bmp"));
    windows.Click("ExportBMPButton");
    const Raster lit = ReadBMP(folder.Path() / "lit.bmp");
    // The file holds the picture with the highlights of the last pointer move, not a newly drawn
    // one.
    QVERIFY(SamePixels(lit, windows.Main().Picture()));
    QCOMPARE(lit.Pixel(116, 45), kActiveFacingColor);
    // The second export offers the name the first one was given.
    QCOMPARE(windows.Dialogs().requests.back().offered_name, folder.PathOf("blank.bmp"));

    windows.Box("DrawRailsCheckBox")->setChecked(true);  // a redraw wipes the highlights
    windows.Dialogs().Answer(folder.PathOf("redrawn.bmp"));
    windows.Click("ExportBMPButton");
    QCOMPARE(ReadBMP(folder.Path() / "redrawn.bmp").Pixel(116, 45), HallBackground().ColorAt(116, 45));
}

void TMainFormTest::exportBMPFailureIsShownAndTheWindowGoesOn() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Dialogs().Answer(folder.PathOf("missing/out.bmp"));
    windows.Click("ExportBMPButton");
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    // Only the beginning is fixed; the reason after it depends on what made the write fail.
    QVERIFY(windows.Dialogs().errors[0].startsWith(folder.PathOf("missing/out.bmp") + ": "));
    windows.Dialogs().Answer(folder.PathOf("out.bmp"));
    windows.Click("ExportBMPButton");
    // The count is still 1, so the second export brought no box of its own.
    QCOMPARE(windows.Dialogs().errors.size(), 1);
    QVERIFY(fs::exists(folder.Path() / "out.bmp"));
}

// A BMP write that fails half-way (past the file size limit, as on a full
// disk) leaves the old picture whole, and its box reads like Export DEF's:
// both texts come from the core.
void TMainFormTest::exportBMPFailingHalfwayKeepsTheOldFile() {
#ifdef _WIN32
    QSKIP("POSIX only: a process's file size limit");
#else
    SceneFolder folder;
    // It need not be a real picture, since it is only compared byte by byte afterwards.
    const Bytes old_picture = ToBytes("BM the previous picture");
    const Bytes old_scene = ToBytes("scenefile v5_00\r\nscene: precious\r\n");
    WriteFileBytes(folder.Path() / "out.bmp", old_picture);
    // Both old files are written before the limit is lowered, because the limit holds for the
    // whole process, the test's own writes included.
    WriteFileBytes(folder.Path() / "out.def", old_scene);
    ViewerWindows windows;
    windows.Dialogs().Answer(folder.PathOf("out.bmp"));
    // The answers are taken in the order they were queued, so the BMP's must come before the
    // DEF's, just as the clicks do below.
    windows.Dialogs().Answer(folder.PathOf("out.def"));

    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 40;  // the blank picture has 921654 bytes, the initial scene text 105
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    windows.Click("ExportBMPButton");
    windows.Click("ExportDEFButton");
    // As in the DEF test, the limit and the signal handler are put back before the first check can
    // leave the function.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    QCOMPARE(windows.Dialogs().errors, QStringList({folder.PathOf("out.bmp") + ": file too large",
                                                    folder.PathOf("out.def") + ": file too large"}));
    QCOMPARE(ReadFileBytes(folder.Path() / "out.bmp"), old_picture);
    QCOMPARE(ReadFileBytes(folder.Path() / "out.def"), old_scene);
    QCOMPARE(ListTree(folder.Path()), (std::vector<std::string>{"out.bmp", "out.def"}));
    // The window goes on: the same export now succeeds.
    windows.Dialogs().Answer(folder.PathOf("out.bmp"));
    windows.Click("ExportBMPButton");
    QCOMPARE(ReadFileBytes(folder.Path() / "out.bmp").size(), 54u + 640u * 3u * 480u);
#endif
}

// The console renderer draws what the viewer shows, pixel for pixel, and
// prints the status bar's text.
void TMainFormTest::tharnSceneRenderDrawsTheSamePixels() {
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    // The boxes and the flags name the same drawing choices, once for the viewer and once for the
    // program, and must be kept in step. x and y count only when the flags contain "--pointer",
    // and must repeat its numbers.
    struct Pass {
        std::vector<const char*> boxes;
        std::vector<std::string> flags;
        int x, y;
    };
    // The passes are: nothing drawn, the four "Draw all" choices, active highlights with the
    // pointer inside two hotspots at (127, 47), and active highlights asked for with the pointer
    // outside the picture.
    const Pass passes[] = {
        {{}, {}, 0, 0},
        {{"DrawRailsCheckBox", "DrawHotspotsCheckBox", "DrawFacingsCheckBox", "DrawFeetCheckBox"},
         {"--rails", "--hotspots", "--facings", "--feet"}, 0, 0},
        {{"DrawHotspotsCheckBox", "DrawActiveHotspotsCheckBox", "DrawActiveFacingsCheckBox", "DrawActiveFeetCheckBox"},
         {"--hotspots", "--active-hotspots", "--active-facings", "--active-feet", "--pointer", "127,47"}, 127, 47},
        {{"DrawFeetCheckBox", "DrawActiveHotspotsCheckBox"}, {"--feet", "--active-hotspots", "--pointer", "-1,-1"}, -1, -1},
    };
    int round = 0;
    for (const Pass& pass : passes) {
        // New windows for each pass, so no box or highlight from the pass before is left in the
        // picture.
        ViewerWindows windows;
        windows.Open(scene);
        // The boxes come before the pointer, because each change of a box redraws the picture
        // without highlights; the other way round, the export would lack them.
        for (const char* box : pass.boxes) windows.Box(box)->setChecked(true);
        const bool pointer = std::find(pass.flags.begin(), pass.flags.end(), "--pointer") != pass.flags.end();
        // A position outside the picture reaches the viewer only with a button held, so the pass
        // at (-1, -1) holds the left one.
        if (pointer) windows.MovePointer(pass.x, pass.y, pass.x < 0 ? Qt::LeftButton : Qt::NoButton);
        const std::string viewer_bmp = "viewer" + std::to_string(round) + ".bmp";
        const std::string tharn_bmp = "tharn" + std::to_string(round) + ".bmp";
        windows.Dialogs().Answer(folder.PathOf(viewer_bmp));
        windows.Click("ExportBMPButton");

        std::vector<std::string> arguments = {"scene", "render", "hall.def", tharn_bmp};
        arguments.insert(arguments.end(), pass.flags.begin(), pass.flags.end());
        // The program runs in the scene's folder, so the bare names hall.def and tharn_bmp are
        // found and written there.
        const RunResult run = RunProgram("tharn", arguments, folder.Path());
        QCOMPARE(run.exit_status, 0);
        QCOMPARE(run.err, std::string());
        // Without "--pointer" the program must print nothing at all; with it, the status bar's
        // text and one line break.
        QCOMPARE(run.out, pointer ? windows.Main().StatusText().toStdString() + "\n" : std::string());
        // The whole files are compared, so the headers must agree as well as the pixels.
        QCOMPARE(ReadFileBytes(folder.Path() / tharn_bmp), ReadFileBytes(folder.Path() / viewer_bmp));
        ++round;
    }
}

// qExec returns 0 when every test passed, and the caller gets that value as it is. The .moc file
// included at the end is needed because the Q_OBJECT class is declared in a source file and not in
// a header.
int RunMainFormTests(int argc, char** argv) {
    TMainFormTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "MainFormTest.moc"
