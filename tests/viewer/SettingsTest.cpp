// SPDX-License-Identifier: MIT
// What ScenePeek remembers between runs, in a settings file of each test's
// own: nothing changes on a first start; the windows, switches, zoom,
// recent files and the dialogs' folders come back on the next.
#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/ViewerSettings.h"

namespace tharn::test {

namespace {

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation. The sample game must exist there, or the restore test has no game window to
// measure.
const char* const kSampleGame = THARN_SOURCE_DIR "/samples/tharn.has";

// A settings file in a folder of the test's own.
class TestSettings {
public:
    // The path needs dir_ already built, so dir_ has to stay declared above settings_. Destruction
    // runs the other way round, which lets QSettings write its pending changes while the folder's
    // owner is still alive.
    TestSettings() : settings_(QString::fromStdString((dir_.Path() / "ScenePeek.ini").string()), QSettings::IniFormat) {}
    QSettings* Get() { return &settings_; }

private:
    TempDir dir_;
    QSettings settings_;
};

// A failed QVERIFY2 returns from this helper only, so the calling test goes on and has to check
// the action's effect itself. A disabled action ignores trigger().
void Trigger(const QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    QVERIFY2(action != nullptr, name);
    action->trigger();
}

// Handling one event can post others, such as a layout request after a resize, so a single round
// could leave sizes half updated.
void Settle() {
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

// Runs step every 10 ms while a dialog is open, until it says it is done.
void WhileOpen(const std::function<bool()>& step) {
    // Has to be called before the call that opens the dialog, because that call blocks and its
    // modal event loop is what fires the timer. The timer has no parent and deletes itself when
    // step returns true or 5 seconds have passed.
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, step, deadline] {
        if (step() || deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

}  // namespace

class TSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void aFirstStartIsTheDescribedStart();
    void theNextRunRestoresWhatTheLastLeft();
    void recentListsKeepTheNewestTenOnce();
    void fileDialogsOpenWhereTheyWereLeft();
};

void TSettingsTest::aFirstStartIsTheDescribedStart() {
    TestSettings settings;
    ViewerWindows plain;
    ViewerWindows first(settings.Get());
    QCOMPARE(first.Main().ClientSize(), QSize(802, 499));
    // The window without settings serves as the reference, so the test need not work out the
    // centre itself.
    QCOMPARE(first.Main().pos(), plain.Main().pos());  // at the desktop's centre
    for (QCheckBox* box : first.Main().findChildren<QCheckBox*>()) QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(first.Main().Zoom(), 1);
    for (const char* menu : {"RecentScenesMenu", "RecentGamesMenu", "RecentModsMenu"}) {
        QVERIFY2(first.Find<QMenu>(menu)->actions().isEmpty(), menu);
        QVERIFY2(!first.Find<QMenu>(menu)->isEnabled(), menu);
    }
    // Read while both windows are still open, so this covers starting only and not what closing
    // stores.
    QVERIFY(settings.Get()->allKeys().isEmpty());  // starting writes nothing
}

// The inner block is the first run: it changes the state, closes the window and destroys it. The
// second run then shares nothing with it but the settings object and the files on disk.
void TSettingsTest::theNextRunRestoresWhatTheLastLeft() {
    TestSettings settings;
    SceneFolder folder;
    const QString scene = folder.WriteHall();
    QRect main_geometry;
    {
        ViewerWindows first(settings.Get());
        first.Box("DrawRailsCheckBox")->setChecked(true);
        first.Box("DrawActiveHotspotsCheckBox")->setChecked(true);
        first.Main().OpenFile(scene);
        first.Main().SetZoom(2);
        first.Main().OpenFile(kSampleGame);
        TGameForm& game = *first.Main().GameForm();
        // The panes and columns get their real sizes only once the window is on screen, so
        // resizing has to wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        game.resize(760, 480);
        Settle();
        auto* splitter = game.findChild<QSplitter*>();
        // The two sizes add up to the present total, so the splitter has nothing to rescale and
        // the left pane gets exactly 250. Panes of 300 and 455, for example, become 250 and 505.
        splitter->setSizes({250, splitter->sizes()[0] + splitter->sizes()[1] - 250});
        game.findChild<QTreeView*>("CatalogueTree")->header()->resizeSection(0, 170);
        Settle();
        // Taken before close(), as the size the next run has to come back with.
        main_geometry = first.Main().geometry();
        first.Main().close();
    }
    ViewerWindows second(settings.Get());
    QVERIFY(second.Box("DrawRailsCheckBox")->isChecked());
    QVERIFY(second.Box("DrawActiveHotspotsCheckBox")->isChecked());
    QVERIFY(!second.Box("DrawFeetCheckBox")->isChecked());
    QCOMPARE(second.Main().Zoom(), 2);
    QCOMPARE(second.Main().geometry().size(), main_geometry.size());
    QCOMPARE(RecentFiles(*settings.Get(), RecentKind::kScene), QStringList({scene}));
    QCOMPARE(RecentFiles(*settings.Get(), RecentKind::kGame),
             QStringList({QDir::toNativeSeparators(QFileInfo(kSampleGame).absoluteFilePath())}));
    QVERIFY(!second.Find<QMenu>("RecentModsMenu")->isEnabled());  // no game open yet

    // Item 1 is the newest entry. The empty error list and the window title then show that the
    // scene was really opened, as Trigger cannot stop this test.
    Trigger(second.Main(), "RecentScenesMenu1");
    QCOMPARE(second.Dialogs().errors, QStringList());
    QVERIFY(second.Main().windowTitle().endsWith("hall.def"));
    Trigger(second.Main(), "RecentGamesMenu1");
    TGameForm* game = second.Main().GameForm();
    QVERIFY(game != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(game));
    Settle();
    QCOMPARE(game->size(), QSize(760, 480));
    QCOMPARE(game->findChild<QSplitter*>()->sizes()[0], 250);
    QCOMPARE(game->findChild<QTreeView*>("CatalogueTree")->header()->sectionSize(0), 170);
}

// After the loop the list holds 12 down to 3, as 1 and 2 have dropped off. Adding 5 again moves it
// to the front, giving 5, 12, 11, 10, 9, 8, 7, 6, 4, 3. If the old 5 were kept as well, 3 would be
// pushed out.
void TSettingsTest::recentListsKeepTheNewestTenOnce() {
    TestSettings settings;
    for (int i = 1; i <= 12; ++i) AddRecentFile(*settings.Get(), RecentKind::kScene, QString("/scenes/%1.def").arg(i));
    AddRecentFile(*settings.Get(), RecentKind::kScene, "/scenes/5.def");
    // As the system names them: on Windows with the current drive and "\".
    auto shown = [](int i) {
        return QDir::toNativeSeparators(QFileInfo(QString("/scenes/%1.def").arg(i)).absoluteFilePath());
    };
    QStringList expected{shown(5)};
    for (int i = 12; i >= 3; --i)
        if (i != 5) expected.append(shown(i));
    QCOMPARE(RecentFiles(*settings.Get(), RecentKind::kScene), expected);
    QVERIFY(RecentFiles(*settings.Get(), RecentKind::kGame).isEmpty());  // each kind its own list

    ViewerWindows windows(settings.Get());
    auto* menu = windows.Find<QMenu>("RecentScenesMenu");
    QCOMPARE(menu->actions().size(), kRecentFileCount);
    // The ampersand makes the digit the item's shortcut key. The tenth item uses 0, so that each
    // key stays a single digit.
    QCOMPARE(menu->actions()[0]->text(), "&1 " + shown(5));
    QCOMPARE(menu->actions()[9]->text(), "&0 " + shown(3));
}

void TSettingsTest::fileDialogsOpenWhereTheyWereLeft() {
    TestSettings settings;
    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    WhileOpen([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        dialog->selectFile(folder + "/hall.def");
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    TQtViewerDialogs dialogs(settings.Get());
    QString name;
    QVERIFY(dialogs.RunFileDialog(nullptr, kDEFOpenDialog, name));
    QCOMPARE(LastFolder(*settings.Get(), "DEFOpenDialog"), folder);

    QString opened_in;
    WhileOpen([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        // Read before the dialog is rejected, while it still shows the folder it opened in.
        opened_in = dialog->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
        return true;
    });
    // An empty name gives the dialog no folder to start from, so the folder seen can only come
    // from the settings.
    QString fresh;
    QVERIFY(!dialogs.RunFileDialog(nullptr, kDEFOpenDialog, fresh));
    // QDir answers with forward slashes on every system, hence the conversion before comparing.
    QCOMPARE(QDir::toNativeSeparators(opened_in), folder);
}

// The result is 0 when all tests pass. A QApplication must exist by now, since the tests create
// widgets.
int RunSettingsTests(int argc, char** argv) {
    TSettingsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "SettingsTest.moc"
