// SPDX-License-Identifier: MIT
// TMainForm's live reload: the scene file and its background picture are
// watched while they are shown, and read again when another program
// changes them (a text editor, an image editor, a mod applied in place).
// Without unsaved edits the scene is read again at once; with them the
// user is asked first. The window's own saves are no change from outside.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QUndoStack>

#include "common/DirectorySearch.h"
#include "scene/BackgroundName.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn {

namespace {

// Editors save in several writes, or by writing a new file and renaming it
// over the old one; the reload waits until they are done.
constexpr int kReloadDelayMilliseconds = 150;

const char* const kReloadedText = " was changed on disk and read again.";
const char* const kReloadQuestion =
    " was changed on disk. Read it again and lose the unsaved changes of the scene?";

std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }

}  // namespace

void TMainForm::CreateFileWatcher() {
    file_watcher_ = new QFileSystemWatcher(this);
    reload_timer_ = new QTimer(this);
    reload_timer_->setObjectName("ReloadTimer");
    reload_timer_->setSingleShot(true);
    reload_timer_->setInterval(kReloadDelayMilliseconds);
    connect(file_watcher_, &QFileSystemWatcher::fileChanged, this, [this] { reload_timer_->start(); });
    connect(reload_timer_, &QTimer::timeout, this, [this] { Guarded([this] { ReloadChangedFiles(); }); });
}

// What the files are now: a reload compares with it, so that only a change
// from outside reads them again.
QStringList TMainForm::WatchedFilesState() const {
    QStringList state;
    for (const QString& file : watched_files_) {
        const QFileInfo info(file);
        state << file + '|' + QString::number(info.size()) + '|' +
                     QString::number(info.lastModified().toMSecsSinceEpoch()) + '|' + (info.exists() ? "1" : "0");
    }
    return state;
}

// A scene of a folder and its background; a scene from the archives is the
// game's, which is not watched.
void TMainForm::WatchOpenFiles() {
    if (!file_watcher_->files().isEmpty()) file_watcher_->removePaths(file_watcher_->files());
    watched_files_.clear();
    if (scene_origin_ == SceneOrigin::kFolder && !scene_name_.isEmpty()) {
        watched_files_ << scene_name_;
        const BackgroundName background = FormBackgroundName(FileBytes(scene_name_), state_.CurrentDEF.artbase);
        watched_files_ << QFile::decodeName(QByteArray::fromStdString(ResolveCaseInsensitive(background.path)));
    }
    for (const QString& file : watched_files_)
        if (QFileInfo::exists(file)) file_watcher_->addPath(file);
    watched_state_ = WatchedFilesState();
}

// After the window wrote the scene itself.
void TMainForm::NoteOwnWrite() {
    watched_state_ = WatchedFilesState();
    for (const QString& file : watched_files_)
        if (QFileInfo::exists(file) && !file_watcher_->files().contains(file)) file_watcher_->addPath(file);
}

void TMainForm::ReloadChangedFiles() {
    if (watched_files_.isEmpty() || WatchedFilesState() == watched_state_) return NoteOwnWrite();
    const QString scene = scene_name_;
    const QString shown = QFileInfo(scene).fileName();
    if (HasUnsavedChanges()) {
        editor_->Release();
        if (!dialogs_.AskReload(this, shown + kReloadQuestion)) return NoteOwnWrite();  // asked once per change
        DiscardChanges();
    }
    ReadScene(scene);
    // A file renamed over the old one is another file: watched anew.
    WatchOpenFiles();
    ShowStatus(shown + kReloadedText);
}

}  // namespace tharn
