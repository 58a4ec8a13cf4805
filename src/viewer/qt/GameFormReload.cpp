// SPDX-License-Identifier: MIT
// TGameForm's live reload: the hash file and the archives beside it are
// watched, and the game is read again when another program changes them
// (`tharn mod apply --in-place`, a copy of a new version). A mod shown over
// the game is put over the new game again. The Game window holds no edits,
// so nothing is asked.
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "viewer/qt/GameForm.h"
#include "viewer/qt/GuardedHandler.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn {

namespace {

// Several files change in one apply; the reload waits until they are done.
constexpr int kReloadDelayMilliseconds = 300;
const char* const kReloadedMark = " (reloaded)";

}  // namespace

void TGameForm::WatchGame() {
    game_watcher_ = new QFileSystemWatcher(this);
    game_reload_timer_ = new QTimer(this);
    game_reload_timer_->setObjectName("GameReloadTimer");
    game_reload_timer_->setSingleShot(true);
    game_reload_timer_->setInterval(kReloadDelayMilliseconds);
    connect(game_reload_timer_, &QTimer::timeout, this, [this] { RunGuarded(dialogs_, this, [this] { ReloadGame(); }); });
    if (catalogue_->HashFile().empty()) return;  // no game: a window for a dropped picture
    const QString hash_file = QFile::decodeName(QByteArray::fromStdString(catalogue_->HashFile()));
    game_watcher_->addPath(hash_file);
    game_watcher_->addPath(QFileInfo(hash_file).absolutePath());  // archives replaced by a rename
    for (const QString& archive : GameFiles()) game_watcher_->addPath(archive);
    game_state_ = GameFilesState();
    const auto changed = [this] { game_reload_timer_->start(); };
    connect(game_watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(game_watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

// The hash file and the archives of its folder (by their extension, in any
// letter case).
QStringList TGameForm::GameFiles() const {
    const QFileInfo hash_file(QFile::decodeName(QByteArray::fromStdString(catalogue_->HashFile())));
    QStringList files{hash_file.absoluteFilePath()};
    for (const QFileInfo& archive : QDir(hash_file.absolutePath()).entryInfoList({"*.hag", "*.HAG", "*.Hag"}, QDir::Files))
        files << archive.absoluteFilePath();
    files.removeDuplicates();
    return files;
}

QStringList TGameForm::GameFilesState() const {
    QStringList state;
    for (const QString& file : GameFiles()) {
        const QFileInfo info(file);
        state << file + '|' + QString::number(info.size()) + '|' + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return state;
}

void TGameForm::ReloadGame() {
    const QStringList state = GameFilesState();
    if (state == game_state_) return;
    Result<Catalogue> opened = Catalogue::Open(catalogue_->HashFile());
    if (!opened) return;  // in the middle of a change: the next one reads it
    game_state_ = state;
    for (const QString& file : GameFiles())
        if (!game_watcher_->files().contains(file)) game_watcher_->addPath(file);
    if (unmodded_title_.isEmpty()) unmodded_title_ = windowTitle();
    if (!unmodded_title_.endsWith(kReloadedMark)) unmodded_title_ += kReloadedMark;
    if (mods_) {
        // The mods that no longer fit the game read again are taken off.
        const std::vector<Refusal> problems = mods_->ReplaceGame(std::move(opened).Value());
        ModsChanged();
        if (!problems.empty()) {
            QStringList lines;
            for (const Refusal& problem : problems) lines << FromUtf8(problem.Message());
            dialogs_.ShowError(this, lines.join("\n"));
        }
        return;
    }
    *catalogue_ = std::move(opened).Value();
    setWindowTitle(unmodded_title_);
    unmodded_title_.clear();
    CatalogueReplaced();
}

}  // namespace tharn
