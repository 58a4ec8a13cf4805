// SPDX-License-Identifier: MIT
// The Game window over the sample game as a person uses it: names shown
// whole, a splitter that stays where it was put, the main window's keys,
// the filter over whole paths, and pictures dropped on the main window
// shown in its preview.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/GameForm.h"

namespace tharn::test {

namespace {

const char* const kSampleGame = THARN_SOURCE_DIR "/samples/tharn.has";

// The sample game open in the Game window, shown as a person sees it.
class SampleGame {
public:
    SampleGame() {
        windows_.Main().OpenFile(kSampleGame);
        QVERIFY(windows_.Main().GameForm() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&Game()));
    }
    ViewerWindows& Windows() { return windows_; }
    TGameForm& Game() { return *windows_.Main().GameForm(); }
    QTreeView* Tree() { return Game().findChild<QTreeView*>("CatalogueTree"); }
    QLineEdit* Filter() { return Game().findChild<QLineEdit*>("FilterEdit"); }
    std::size_t Entry(const char* stored_name) { return Game().Games().Find(stored_name).value(); }

private:
    ViewerWindows windows_;
};

// Every row of the view below parent, depth first.
QModelIndexList AllRows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QModelIndexList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows.append(index);
        rows.append(AllRows(model, index));
    }
    return rows;
}

QStringList RowNames(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row) names.append(model.index(row, 0, parent).data().toString());
    return names;
}

// A file dropped on the window as a file manager drops it: the drag enters,
// then the drop; true when the window took it.
bool DropFile(QWidget& window, const QString& file_name) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file_name)});
    const QPoint centre = window.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

bool SamePixels(const Raster& one, const Raster& other) {
    return one.Width() == other.Width() && one.Height() == other.Height() &&
           std::equal(one.Data(), one.Data() + std::size_t(one.Width()) * std::size_t(one.Height()), other.Data());
}

// The loose sample files, each also an entry of the sample game.
struct LooseFile {
    const char* file;
    const char* entry;
    int frames;  // as the frame label counts them; 0 for a picture or a layer
};
const LooseFile kLooseFiles[] = {
    {"hall.tt", "hall.tt", 0},
    {"hallwalk.cod", "hallwalk.cod", 0},
    {"walker.ss", "gfx/walker.ss", 8},
};

QString SampleFile(const char* name) { return QString(THARN_SOURCE_DIR "/samples/") + name; }

// Layout requests are posted; a person sees the window after they ran.
void Settle() {
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

}  // namespace

class TGameWindowTest : public QObject {
    Q_OBJECT

private slots:
    void nameColumnShowsEveryNameWhole();
    void previewNeverResizesTheTree();
    void mainWindowKeysWorkInTheGameWindow();
    void filterMatchesWholePathsAndSaysWhenNothingMatches();
    void sceneTextShowsTheGamesLetters();
    void zoomKeysZoomThePreview();
    void droppedPicturesOpenInThePreviewWithoutAGame();
    void droppedPicturesOpenInTheGamesPreview();
};

void TGameWindowTest::nameColumnShowsEveryNameWhole() {
    SampleGame sample;
    QTreeView* tree = sample.Tree();
    Settle();
    QCOMPARE(tree->header()->sectionResizeMode(0), QHeaderView::Interactive);  // the user may resize it
    // The item's text is drawn inside the cell less a margin on each side.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const QModelIndexList rows = AllRows(*tree->model());
    QCOMPARE(rows.size(), 10);  // 2 archives, 2 folders, 6 entries
    for (const QModelIndex& index : rows) {
        const QString name = index.data().toString();
        const int needed = QFontMetrics(tree->font()).horizontalAdvance(name) + margins;
        const QRect cell = tree->visualRect(index);
        QVERIFY2(cell.width() >= needed, qPrintable(QString("%1: %2 < %3").arg(name).arg(cell.width()).arg(needed)));
        QVERIFY2(cell.left() >= 0 && cell.left() + needed <= tree->viewport()->width(),
                 qPrintable(QString("%1 beyond the tree's width %2").arg(name).arg(tree->viewport()->width())));
    }
}

void TGameWindowTest::previewNeverResizesTheTree() {
    SampleGame sample;
    auto* splitter = sample.Game().findChild<QSplitter*>();
    QVERIFY(splitter != nullptr);
    // A narrow window, where the preview has no room to spare.
    sample.Game().resize(700, 500);
    Settle();
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    constexpr int kChosenWidth = 200;
    splitter->setSizes({kChosenWidth, total - kChosenWidth});
    Settle();
    QCOMPARE(splitter->sizes()[0], kChosenWidth);
    for (const char* name : {"gfx/walker.ss", "hall.tt", "hallwalk.cod", "art/tower.tt", "hall.def", "tower.def",
                             "gfx/walker.ss"}) {
        sample.Game().SelectEntry(sample.Entry(name));
        QCOMPARE(sample.Game().ShownEntry(), std::optional<std::size_t>(sample.Entry(name)));
        Settle();
        QVERIFY2(splitter->sizes()[0] == kChosenWidth,
                 qPrintable(QString("%1: the tree is %2 wide").arg(name).arg(splitter->sizes()[0])));
    }
}

void TGameWindowTest::mainWindowKeysWorkInTheGameWindow() {
    SampleGame sample;
    TGameForm& game = sample.Game();
    game.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    sample.Windows().Dialogs().Cancel();
    QTest::keyClick(sample.Tree(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(sample.Windows().Dialogs().requests.size(), 1u);
    QCOMPARE(sample.Windows().Dialogs().requests[0].setup.name, QString("DEFOpenDialog"));
    // Left and Right still step the frames of the preview, not the editor.
    game.SelectEntry(sample.Entry("gfx/walker.ss"));
    auto* preview = game.findChild<QWidget*>("PreviewView");
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_Right);
    QCOMPARE(game.Frame(), std::size_t{1});
    QTest::keyClick(sample.Tree(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!sample.Windows().Main().isVisible());
    QVERIFY(!game.isVisible());
}

void TGameWindowTest::filterMatchesWholePathsAndSaysWhenNothingMatches() {
    SampleGame sample;
    QAbstractItemModel& model = *sample.Tree()->model();
    auto* no_match = sample.Game().findChild<QLabel*>("NoMatchLabel");
    QVERIFY(no_match != nullptr);
    QVERIFY(!no_match->isVisible());

    // A folder's name shows the folder with all it holds.
    QTest::keyClicks(sample.Filter(), "GFX");
    QCOMPARE(RowNames(model), QStringList({"GLOBAL.HAG"}));
    QCOMPARE(RowNames(model, model.index(0, 0)), QStringList({"gfx"}));
    QCOMPARE(RowNames(model, model.index(0, 0, model.index(0, 0))), QStringList({"walker.ss"}));
    // A path across the folder's separator, and the archive's name.
    sample.Filter()->setText("art/t");
    QCOMPARE(RowNames(model, model.index(0, 0)), QStringList({"art"}));
    QCOMPARE(RowNames(model, model.index(0, 0, model.index(0, 0))), QStringList({"tower.tt"}));
    sample.Filter()->setText("rooms.hag");
    QCOMPARE(RowNames(model), QStringList({"ROOMS.HAG"}));
    QCOMPARE(model.rowCount(model.index(0, 0)), 4);

    // The preview never shows an entry the filter hides.
    sample.Filter()->clear();
    sample.Game().SelectEntry(sample.Entry("art/tower.tt"));
    QVERIFY(!sample.Game().Preview().Empty());
    sample.Filter()->setText("zzz");
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(no_match->isVisible());
    QCOMPARE(no_match->text(), QString("no entry matches"));
    QCOMPARE(sample.Game().ShownEntry(), std::nullopt);
    QVERIFY(sample.Game().Preview().Empty());

    // Escape in the field clears it.
    sample.Filter()->setFocus();
    QTest::keyClick(sample.Filter(), Qt::Key_Escape);
    QCOMPARE(sample.Filter()->text(), QString());
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!no_match->isVisible());
}

// The scene's texts read as the player reads them: the game's bytes for
// Ä, Ö, Ü and ß shown as those letters.
void TGameWindowTest::sceneTextShowsTheGamesLetters() {
    SampleGame sample;
    sample.Game().SelectEntry(sample.Entry("hall.def"));
    auto* text = sample.Game().findChild<QPlainTextEdit*>("SceneTextView");
    QVERIFY(text->isVisibleTo(&sample.Game()));
    QVERIFY2(text->toPlainText().contains(QString::fromUtf8("Gr\u00DC\u00DF" "e aus \u00D6sterreich und \u00C4gypten")),
             qPrintable(text->toPlainText()));
    QVERIFY(!text->toPlainText().contains(QChar(0x01)));
}

// Ctrl+Plus and Ctrl+Minus in the Game window zoom its preview with
// square pixels; the main window's zoom stays.
void TGameWindowTest::zoomKeysZoomThePreview() {
    SampleGame sample;
    TGameForm& game = sample.Game();
    game.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    game.SelectEntry(sample.Entry("hall.tt"));
    auto* preview = game.findChild<TPictureView*>("PreviewView");
    QCOMPARE(preview->Zoom(), 1);
    QTest::keyClick(sample.Tree(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(sample.Tree(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(preview->Zoom(), 3);
    QTest::keyClick(preview, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(preview->Zoom(), 2);
    QCOMPARE(sample.Windows().Main().Zoom(), 1);
    QTest::keyClick(sample.Tree(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(preview->Zoom(), 1);
}

// A picture, walk layer or sprite file dropped on the main window with no
// game open shows in a Game window of its own, as its entry would in the
// game's: the same pixels, the same frames, its path above the preview.
void TGameWindowTest::droppedPicturesOpenInThePreviewWithoutAGame() {
    SampleGame sample;  // the entries' previews to compare with
    for (const LooseFile& loose : kLooseFiles) {
        sample.Game().SelectEntry(sample.Entry(loose.entry));
        const Raster expected = sample.Game().Preview();
        const QString expected_label = sample.Game().findChild<QLabel*>("FrameLabel")->text();

        ViewerWindows windows;
        QVERIFY2(DropFile(windows.Main(), SampleFile(loose.file)), loose.file);
        QCOMPARE(windows.Dialogs().errors, QStringList());
        TGameForm* game = windows.Main().GameForm();
        QVERIFY2(game != nullptr && game->isVisible(), loose.file);
        QCOMPARE(game->ShownFile(), SampleFile(loose.file));
        QCOMPARE(game->ShownEntry(), std::nullopt);
        QVERIFY2(SamePixels(game->Preview(), expected), loose.file);
        QCOMPARE(game->findChild<QLabel*>("FrameLabel")->text(), expected_label);
        QCOMPARE(game->findChild<QLabel*>("PreviewNameLabel")->text(), SampleFile(loose.file));
        QVERIFY(!game->findChild<QPushButton*>("OpenModButton")->isEnabled());  // no game for a mod
        QCOMPARE(game->findChild<QPushButton*>("PlayButton")->isEnabled(), loose.frames > 1);
        game->StepFrame(1);
        QCOMPARE(game->Frame(), std::size_t(loose.frames > 1 ? 1 : 0));
        // Nothing was opened in the main window.
        QCOMPARE(windows.Main().windowTitle(), QString("ScenePeek"));
    }
}

// With the game open, a dropped file shows in its window's preview, which
// selects no entry then; selecting one shows the entry again.
void TGameWindowTest::droppedPicturesOpenInTheGamesPreview() {
    SampleGame sample;
    TGameForm* game = &sample.Game();
    const QString title = game->windowTitle();
    sample.Game().SelectEntry(sample.Entry("hall.tt"));
    const Raster hall = game->Preview();
    sample.Game().SelectEntry(sample.Entry("art/tower.tt"));
    QVERIFY(DropFile(sample.Windows().Main(), SampleFile("hall.tt")));
    QCOMPARE(sample.Windows().Dialogs().errors, QStringList());
    QCOMPARE(sample.Windows().Main().GameForm(), game);
    QCOMPARE(game->windowTitle(), title);
    QCOMPARE(game->ShownFile(), SampleFile("hall.tt"));
    QVERIFY(SamePixels(game->Preview(), hall));
    QVERIFY(sample.Tree()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!sample.Tree()->currentIndex().isValid());
    sample.Game().SelectEntry(sample.Entry("art/tower.tt"));
    QCOMPARE(game->ShownFile(), QString());
    QCOMPARE(game->Preview().Width(), 640);
    // Dropped on the Game window itself, it shows there too.
    QVERIFY(DropFile(*game, SampleFile("walker.ss")));
    QCOMPARE(game->ShownFile(), SampleFile("walker.ss"));
    QCOMPARE(game->findChild<QLabel*>("FrameLabel")->text().left(12), QString("Frame 1 of 8"));
    // A scene dropped there opens in the main window, as it does dropped there.
    QVERIFY(DropFile(*game, SampleFile("hall.def")));
    QCOMPARE(sample.Windows().Dialogs().errors, QStringList());
    QCOMPARE(sample.Windows().Main().Picture().Width(), 320);
}

int RunGameWindowTests(int argc, char** argv) {
    TGameWindowTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "GameWindowTest.moc"
