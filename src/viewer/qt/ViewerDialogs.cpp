// SPDX-License-Identifier: MIT
#include "viewer/qt/ViewerDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "viewer/qt/PropertyDialog.h"
#include "viewer/qt/ViewerSettings.h"

namespace tharn {

// Runs each question as a modal Qt dialog that lives on the stack, and turns its result into a
// plain value for the caller. The file dialog reads its last folder from the settings before it
// opens and stores the new one only after a choice, under the name in the setup; without settings
// both steps are skipped. Results are written to the caller's file name or sheet only on
// acceptance. The message boxes set plain text format before they are shown.
bool TQtViewerDialogs::RunFileDialog(QWidget* parent, const FileDialogSetup& setup, QString& file_name) {
    QFileDialog dialog(parent);
    dialog.setObjectName(setup.name);
    dialog.setSizeGripEnabled(true);
    if (setup.mode == FileDialogMode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is a negative one: false keeps the question before an existing file is
        // overwritten.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    dialog.setDefaultSuffix(setup.default_suffix);
    dialog.setNameFilters(setup.filters);
    // A name typed without an extension takes that of the file type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &setup](const QString& filter) {
        // "DEF file (*.def)" gives the suffix "def". A filter such as "(*.*)" or one with several
        // patterns in its brackets does not match, and the setup's suffix applies again.
        const QRegularExpressionMatch suffix = QRegularExpression(R"(\(\*\.(\w+)\))").match(filter);
        dialog.setDefaultSuffix(suffix.hasMatch() ? suffix.captured(1) : setup.default_suffix);
    });
    // An absolute name brings its own folder, so the remembered one is used only for an empty or
    // relative name.
    if (settings_ != nullptr && (file_name.isEmpty() || QFileInfo(file_name).isRelative())) {
        const QString folder = LastFolder(*settings_, setup.name);
        if (!folder.isEmpty()) dialog.setDirectory(folder);
    }
    // This follows setDirectory so that a relative name is taken within the remembered folder.
    if (!file_name.isEmpty()) dialog.selectFile(file_name);
    // Leaving here keeps both file_name and the remembered folder as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // Qt names the choice with "/"; messages and captions show the system's
    // own separators.
    file_name = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    if (settings_ != nullptr) RememberFolder(*settings_, setup.name, file_name);
    return true;
}

// The text is shown as it stands: a file name that looks like markup must
// not be rendered as rich text.
void TQtViewerDialogs::ShowError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QMessageBox::tr("Error"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TQtViewerDialogs::ShowErrorWithDetails(QWidget* parent, const QString& text, const QString& details) {
    // Empty details take the plain box, so no button appears that would open onto nothing.
    if (details.isEmpty()) return ShowError(parent, text);
    QMessageBox box(QMessageBox::Critical, QMessageBox::tr("Error"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(details);  // offered behind "Show Details..."
    box.exec();
}

UnsavedChoice TQtViewerDialogs::AskUnsavedChanges(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, "ScenePeek", text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName("UnsavedChangesBox");
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    // exec() returns the standard button that was chosen. Escape or closing the box counts as
    // Cancel and reaches the default case, so the caller goes on only after an explicit Save or
    // Discard.
    switch (box.exec()) {
        case QMessageBox::Save: return UnsavedChoice::kSave;
        case QMessageBox::Discard: return UnsavedChoice::kDiscard;
        default: return UnsavedChoice::kCancel;
    }
}

bool TQtViewerDialogs::AskReload(QWidget* parent, const QString& text) {
    // No standard buttons here, because the two added below carry their own captions.
    QMessageBox box(QMessageBox::Question, "ScenePeek", text, QMessageBox::NoButton, parent);
    box.setObjectName("ReloadBox");
    box.setTextFormat(Qt::PlainText);
    QPushButton* reload = box.addButton("&Reload", QMessageBox::DestructiveRole);
    // As the only button with the reject role, this one also answers Escape and closing the box.
    box.addButton("&Keep my changes", QMessageBox::RejectRole);
    box.setDefaultButton(qobject_cast<QPushButton*>(box.buttons().constLast()));
    box.exec();
    // For buttons added by caption the value of exec() does not tell which was pressed, so the
    // clicked button itself is compared.
    return box.clickedButton() == reload;
}

void TQtViewerDialogs::ShowInformation(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setObjectName("InformationBox");
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TQtViewerDialogs::RunPropertyDialog(QWidget* parent, PropertySheet& sheet) {
    TPropertyDialog dialog(sheet, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The sheet takes the typed values only at this point; after a cancel ReadInto is not called.
    dialog.ReadInto(sheet);
    return true;
}

}  // namespace tharn
