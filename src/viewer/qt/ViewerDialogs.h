// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

namespace tharn {

struct PropertySheet;

// The answers to "save the changes first?".
enum class UnsavedChoice { kSave, kDiscard, kCancel };

enum class FileDialogMode { Open, Save };

// What one of the window's file dialogs looks like.
struct FileDialogSetup {
    QString name;            // the dialog's name, e.g. "DEFOpenDialog"
    FileDialogMode mode;
    QString default_suffix;  // added to a name typed without an extension
    QStringList filters;     // in Qt's form, "DEF file (*.def)"
};

// The window's modal dialogs and message boxes, behind one seam so that
// tests can answer them.
class TViewerDialogs {
public:
    virtual ~TViewerDialogs() = default;
    // Runs the file dialog. file_name comes in as the name chosen last
    // (empty at first) and holds the chosen name afterwards; false when the
    // user cancels, file_name then unchanged. Save dialogs ask before a file
    // is overwritten; the open dialog also accepts names that do not exist.
    virtual bool RunFileDialog(QWidget* parent, const FileDialogSetup& setup, QString& file_name) = 0;
    // The standard error box: error icon, the standard title, one OK button.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // The same box with details behind its "Show Details..." button (the
    // parser's diagnostics); without details it is ShowError.
    virtual void ShowErrorWithDetails(QWidget* parent, const QString& text, const QString& details) {
        (void)details;
        ShowError(parent, text);
    }
    // Asks whether to save unsaved changes before they would be lost: Save,
    // Discard or Cancel. Unless answered otherwise, nothing is lost.
    virtual UnsavedChoice AskUnsavedChanges(QWidget* parent, const QString& text) {
        (void)parent;
        (void)text;
        return UnsavedChoice::kCancel;
    }
    // The property dialog over the sheet: true when the user accepted it,
    // the sheet then holding the values as typed (the window checks them).
    virtual bool RunPropertyDialog(QWidget* parent, PropertySheet& sheet) {
        (void)parent;
        (void)sheet;
        return false;
    }
    // Asks whether to read a file that changed on disk again, losing the
    // unsaved changes: true for Reload. Unless answered otherwise, nothing
    // is lost.
    virtual bool AskReload(QWidget* parent, const QString& text) {
        (void)parent;
        (void)text;
        return false;
    }
    // A box that tells something (the Help menu's texts), with one OK button.
    virtual void ShowInformation(QWidget* parent, const QString& title, const QString& text) {
        (void)parent;
        (void)title;
        (void)text;
    }
};

// The real dialogs: QFileDialog and QMessageBox. Given settings, each file
// dialog opens in the folder it was left in last, where the name it is
// given names none.
class TQtViewerDialogs final : public TViewerDialogs {
public:
    explicit TQtViewerDialogs(QSettings* settings = nullptr) : settings_(settings) {}
    bool RunFileDialog(QWidget* parent, const FileDialogSetup& setup, QString& file_name) override;
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowErrorWithDetails(QWidget* parent, const QString& text, const QString& details) override;
    UnsavedChoice AskUnsavedChanges(QWidget* parent, const QString& text) override;
    bool AskReload(QWidget* parent, const QString& text) override;
    bool RunPropertyDialog(QWidget* parent, PropertySheet& sheet) override;
    void ShowInformation(QWidget* parent, const QString& title, const QString& text) override;

private:
    QSettings* settings_;
};

}  // namespace tharn
