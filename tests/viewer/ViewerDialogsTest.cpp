// SPDX-License-Identifier: MIT
// The real dialogs behind the window's seam, answered as a user would.
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/TestSupport.h"
#include "viewer/ViewerTests.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn::test {

namespace {

// Runs step every 10 ms while the dialog under test is open, until it says
// it is done (or 5 seconds have passed).
void WhileOpen(const std::function<bool()>& step) {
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

template <typename Dialog>
Dialog* OpenModal() {
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

}  // namespace

class TViewerDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void openDialogAddsTheDefaultExtensionAndTakesNewNames();
    void saveDialogAsksBeforeReplacingAFile();
    void cancelLeavesTheNameAlone();
    void errorBoxHasTheErrorIconAndOneOkButton();
};

void TViewerDialogsTest::openDialogAddsTheDefaultExtensionAndTakesNewNames() {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QStringList seen_filters;
    QString seen_name;
    WhileOpen([&] {
        auto* dialog = OpenModal<QFileDialog>();
        if (dialog == nullptr) return false;
        seen_filters = dialog->nameFilters();
        seen_name = dialog->objectName();
        dialog->selectFile(folder + "/scene");
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        return true;
    });
    TQtViewerDialogs dialogs;
    QString name;
    QVERIFY(dialogs.RunFileDialog(nullptr, kDEFOpenDialog, name));
    QCOMPARE(name, folder + "/scene.def");
    QCOMPARE(seen_name, QString("DEFOpenDialog"));
    QCOMPARE(seen_filters, QStringList({"DEF file (*.def)", "All files (*)"}));
}

void TViewerDialogsTest::saveDialogAsksBeforeReplacingAFile() {
    TempDir dir;
    WriteFileText(dir / "old.bmp", "old");
    const QString existing = QString::fromStdString((dir / "old.bmp").string());
    bool asked = false;
    bool accepting = false;
    WhileOpen([&] {
        if (auto* question = OpenModal<QMessageBox>()) {
            asked = true;
            question->button(QMessageBox::Yes)->click();
            return true;
        }
        if (auto* dialog = OpenModal<QFileDialog>(); dialog != nullptr && !accepting) {
            // Accepted from outside this step, which must go on polling
            // while the question runs its own modal loop.
            accepting = true;
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
        }
        return false;
    });
    TQtViewerDialogs dialogs;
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
    QString name = "/somewhere/kept.def";
    QVERIFY(!dialogs.RunFileDialog(nullptr, kDEFSaveDialog, name));
    QCOMPARE(name, QString("/somewhere/kept.def"));
}

void TViewerDialogsTest::errorBoxHasTheErrorIconAndOneOkButton() {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    qsizetype buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    WhileOpen([&] {
        auto* box = OpenModal<QMessageBox>();
        if (box == nullptr) return false;
        format = box->textFormat();
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    TQtViewerDialogs dialogs;
    dialogs.ShowError(nullptr, QString::fromUtf8("Could not open /s/<b>caf\u00e9</b>.def."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QString("Error"));
    QCOMPARE(text, QString::fromUtf8("Could not open /s/<b>caf\u00e9</b>.def."));
    QCOMPARE(buttons, qsizetype{1});
    // A name that looks like markup is shown as it stands, not rendered.
    QCOMPARE(format, Qt::PlainText);
}

int RunViewerDialogsTests(int argc, char** argv) {
    TViewerDialogsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "ViewerDialogsTest.moc"
