// SPDX-License-Identifier: MIT
// The real dialogs behind the window's seam, answered as a user would.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/TestSupport.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/MainForm.h"
#include "viewer/PropertySheet.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn::test {

namespace {

// Runs step every 10 ms while the dialog under test is open, until it says
// it is done (or 5 seconds have passed).
void WhileOpen(const std::function<bool()>& step) {
    // The step is copied into the connection, but what it captured by reference still belongs to
    // the calling test. Those locals must outlive the polling, which holds as long as the step
    // finishes before the dialog call returns.
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, step, deadline] {
        // The step is tried before the deadline is looked at, so it gets a last chance even on a
        // late tick.
        if (step() || deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Gives null both when no modal window is open and when the open one is of another type. The save
// test relies on the second case to tell the question from the file dialog below it.
template <typename Dialog>
Dialog* OpenModal() {
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

}  // namespace

// QTest runs each private slot as a test of its own, so a new test only needs declaring here.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class TViewerDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void openDialogAddsTheDefaultExtensionAndTakesNewNames();
    void saveDialogAsksBeforeReplacingAFile();
    void cancelLeavesTheNameAlone();
    void errorBoxHasTheErrorIconAndOneOkButton();
    void unsavedChangesBoxOffersSaveDiscardAndCancel();
    void propertyDialogEditsEveryFieldOfTheSheet();
    void propertyDialogShowsAndTakesTheGamesLetters();
};

// The folder holds no file called scene or scene.def, so success shows that the open dialog
// accepts new names. The typed "scene" has to come back as "scene.def", in the system's own
// separators.
void TViewerDialogsTest::openDialogAddsTheDefaultExtensionAndTakesNewNames() {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QStringList seen_filters;
    QString seen_name;
    WhileOpen([&] {
        auto* dialog = OpenModal<QFileDialog>();
        if (dialog == nullptr) return false;
        // Filters and object name are copied out while the dialog is up, because the checks run
        // only after the blocking call has returned.
        seen_filters = dialog->nameFilters();
        seen_name = dialog->objectName();
        dialog->selectFile(folder + "/scene");
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        return true;
    });
    TQtViewerDialogs dialogs;
    QString name;
    QVERIFY(dialogs.RunFileDialog(nullptr, kDEFOpenDialog, name));
    QCOMPARE(name, QDir::toNativeSeparators(folder + "/scene.def"));
    QCOMPARE(seen_name, QString("DEFOpenDialog"));
    QCOMPARE(seen_filters, QStringList({"DEF file (*.def)", "All files (*)"}));
}

void TViewerDialogsTest::saveDialogAsksBeforeReplacingAFile() {
    TempDir dir;
    // The file has to exist beforehand, as its presence is what brings up the question.
    WriteFileText(dir / "old.bmp", "old");
    const QString existing = QString::fromStdString((dir / "old.bmp").string());
    bool asked = false;
    bool accepting = false;
    // The step goes through two stages. The first tick that finds the file dialog queues its
    // acceptance and returns false. A later tick finds the question as the active modal window,
    // answers Yes and ends the polling.
    WhileOpen([&] {
        if (auto* question = OpenModal<QMessageBox>()) {
            asked = true;
            question->button(QMessageBox::Yes)->click();
            return true;
        }
        // The flag keeps later ticks from queueing a second acceptance before the question has
        // appeared.
        if (auto* dialog = OpenModal<QFileDialog>(); dialog != nullptr && !accepting) {
            // Accepted from outside this step, which must go on polling
            // while the question runs its own modal loop.
            accepting = true;
            // With the dialog as context object, the queued call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
        }
        return false;
    });
    TQtViewerDialogs dialogs;
    // The step never selects a file, so the name passed in is what the dialog starts with and what
    // is accepted.
    QString name = existing;
    QVERIFY(dialogs.RunFileDialog(nullptr, kBMPSaveDialog, name));
    QVERIFY(asked);
    QCOMPARE(name, existing);
}

void TViewerDialogsTest::cancelLeavesTheNameAlone() {
    WhileOpen([] {
        auto* dialog = OpenModal<QFileDialog>();
        if (dialog == nullptr) return false;
        dialog->reject();
        return true;
    });
    TQtViewerDialogs dialogs;
    // Any non-empty name will do here: it has to come through a cancelled dialog unchanged, with
    // false as the result.
    QString name = "/somewhere/kept.def";
    QVERIFY(!dialogs.RunFileDialog(nullptr, kDEFSaveDialog, name));
    QCOMPARE(name, QString("/somewhere/kept.def"));
}

void TViewerDialogsTest::errorBoxHasTheErrorIconAndOneOkButton() {
    // These starting values differ from the expected ones, so the checks fail if the step never
    // saw a box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    qsizetype buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    WhileOpen([&] {
        auto* box = OpenModal<QMessageBox>();
        if (box == nullptr) return false;
        // Everything is read before the click, which closes the box.
        format = box->textFormat();
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    TQtViewerDialogs dialogs;
    // The name carries tags on purpose: under Qt::AutoText such a string could be taken for rich
    // text and lose them on screen.
    dialogs.ShowError(nullptr, QString::fromUtf8("Could not open /s/<b>caf\u00e9</b>.def."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QString("Error"));
    QCOMPARE(text, QString::fromUtf8("Could not open /s/<b>caf\u00e9</b>.def."));
    QCOMPARE(buttons, qsizetype{1});
    // A name that looks like markup is shown as it stands, not rendered.
    QCOMPARE(format, Qt::PlainText);
}

void TViewerDialogsTest::unsavedChangesBoxOffersSaveDiscardAndCancel() {
    TQtViewerDialogs dialogs;
    // Each row pairs the button to press with the choice AskUnsavedChanges must return for it.
    const std::pair<QMessageBox::StandardButton, UnsavedChoice> answers[] = {
        {QMessageBox::Save, UnsavedChoice::kSave},
        {QMessageBox::Discard, UnsavedChoice::kDiscard},
        {QMessageBox::Cancel, UnsavedChoice::kCancel},
    };
    for (const auto& [button, choice] : answers) {
        qsizetype buttons = 0;
        QString text;
        // The button is copied under its own name because a C++17 lambda cannot capture a
        // structured binding directly. The other captures refer to locals of this pass, which stay
        // alive until the blocking call below returns.
        WhileOpen([&, button = button] {
            auto* box = OpenModal<QMessageBox>();
            if (box == nullptr) return false;
            buttons = box->buttons().size();
            text = box->text();
            box->button(button)->click();
            return true;
        });
        QCOMPARE(dialogs.AskUnsavedChanges(nullptr, "Save them?"), choice);
        QCOMPARE(buttons, qsizetype{3});
        QCOMPARE(text, QString("Save them?"));
    }
}

void TViewerDialogsTest::propertyDialogEditsEveryFieldOfTheSheet() {
    THotspot hotspot;
    hotspot.x2 = 9;
    hotspot.y2 = 9;
    hotspot.name = "door";
    hotspot.facing = 3;
    PropertySheet sheet = HotspotSheet(hotspot);
    QStringList seen;
    int facing_entries = 0;
    QString shown_facing;
    WhileOpen([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        for (const PropertyField& field : sheet.fields) {
            // A field counts as shown if it has either a line edit named key + "Edit" or a combo
            // box named key + "Choice", such as "nameEdit" and "facingChoice".
            const QString key = QString::fromStdString(field.key);
            if (dialog->findChild<QLineEdit*>(key + "Edit") != nullptr || dialog->findChild<QComboBox*>(key + "Choice"))
                seen.append(key);
        }
        auto* facing = dialog->findChild<QComboBox*>("facingChoice");
        facing_entries = facing->count();
        shown_facing = facing->currentText();
        // The first entry stands for no facing and is stored as -1, as the check on the sheet
        // shows.
        facing->setCurrentIndex(0);  // none
        dialog->findChild<QLineEdit*>("nameEdit")->setText(QString::fromUtf8("Tür"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    TQtViewerDialogs dialogs;
    QVERIFY(dialogs.RunPropertyDialog(nullptr, sheet));
    // Compared with a fixed number and not with the sheet's own field count, so a field missing
    // from the sheet itself is noticed too. A new hotspot field means raising it.
    QCOMPARE(seen.size(), 13);
    QCOMPARE(facing_entries, 13);
    QCOMPARE(shown_facing, QString("3: right"));
    QCOMPARE(sheet.Field("facing")->value, std::u16string(u"-1"));
    QCOMPARE(sheet.Field("name")->value, std::u16string(u"Tür"));
    // A field nobody touched has to come back with its old value.
    QCOMPARE(sheet.Field("x2")->value, std::u16string(u"9"));

    // The second round starts from the sheet as edited above. The typed "lost" must be thrown away
    // by reject(), leaving the name from the first round.
    WhileOpen([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        dialog->findChild<QLineEdit*>("nameEdit")->setText("lost");
        dialog->reject();
        return true;
    });
    QVERIFY(!dialogs.RunPropertyDialog(nullptr, sheet));
    QCOMPARE(sheet.Field("name")->value, std::u16string(u"Tür"));
}

// The game's bytes 0x01, 0x03, 0x04 and 0x05 are shown as Ä, Ö, Ü and ß,
// and those letters typed are written as the game's bytes.
void TViewerDialogsTest::propertyDialogShowsAndTakesTheGamesLetters() {
    THotspot hotspot;
    hotspot.x2 = 9;
    hotspot.y2 = 9;
    hotspot.name = "T\x04r";
    // A hex escape runs on for as long as hex digits follow. Here each one is ended by the next
    // backslash, and in "T\x04r" by the r.
    hotspot.prep = "\x01\x03\x04\x05";
    PropertySheet sheet = HotspotSheet(hotspot);
    QString shown_name;
    QString shown_prep;
    WhileOpen([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        shown_name = dialog->findChild<QLineEdit*>("nameEdit")->text();
        shown_prep = dialog->findChild<QLineEdit*>("prepEdit")->text();
        QLineEdit* verb = dialog->findChild<QLineEdit*>("verbEdit");
        // The text goes in as key presses rather than through setText(), so the field handles it
        // as typed input.
        verb->setFocus();
        QTest::keyClicks(verb, QString::fromUtf8("\u00D6ffne \u00C4\u00DF"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    TQtViewerDialogs dialogs;
    QVERIFY(dialogs.RunPropertyDialog(nullptr, sheet));
    QCOMPARE(shown_name, QString::fromUtf8("T\u00DCr"));
    QCOMPARE(shown_prep, QString::fromUtf8("\u00C4\u00D6\u00DC\u00DF"));
    // The edited sheet is turned back into a hotspot to see the stored bytes. Name and prep were
    // only displayed, so they must equal the bytes they started with.
    const Result<THotspot> read = HotspotFromSheet(sheet);
    QVERIFY2(read.Ok(), read.Reason().c_str());
    // Typed Ö, Ä and ß become 0x03, 0x01 and 0x05, while plain letters and the space stay as they
    // are. The literal is split because f is a hex digit and would otherwise be read as part of
    // \x03.
    QCOMPARE(read.Value().verb, std::string("\x03" "ffne \x01\x05"));
    QCOMPARE(read.Value().name, hotspot.name);
    QCOMPARE(read.Value().prep, hotspot.prep);
}

// Passes the arguments on to QTest, so its usual options work, and returns 0 when all tests pass.
int RunViewerDialogsTests(int argc, char** argv) {
    TViewerDialogsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "ViewerDialogsTest.moc"
