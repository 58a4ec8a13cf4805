// SPDX-License-Identifier: MIT
#include "viewer/qt/ViewerSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tharn {

namespace {

// Stores the recent file lists and the file dialogs' last folders in the settings. Each kind of
// recent file has its own key, and each dialog has one under "folders/" with its name added. A key
// not yet written reads as an empty list or string.
QString RecentKey(RecentKind kind) {
    switch (kind) {
        case RecentKind::kScene: return "recent/scenes";
        case RecentKind::kGame: return "recent/games";
        case RecentKind::kMod: return "recent/mods";
    }
    return {};
}

}  // namespace

QStringList RecentFiles(const QSettings& settings, RecentKind kind) {
    // The limit applies on reading too, so a longer stored list is cut to its first ten.
    return settings.value(RecentKey(kind)).toStringList().mid(0, kRecentFileCount);
}

// Paths are kept with the system's own separators, as the menus show them.
void AddRecentFile(QSettings& settings, RecentKind kind, const QString& file) {
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    QStringList files = RecentFiles(settings, kind);
    // Removing before prepending keeps each path once: A, B, C with C added again becomes C, A, B.
    files.removeAll(path);
    files.prepend(path);
    settings.setValue(RecentKey(kind), files.mid(0, kRecentFileCount));
}

QString LastFolder(const QSettings& settings, const QString& dialog_name) {
    return settings.value("folders/" + dialog_name).toString();
}

void RememberFolder(QSettings& settings, const QString& dialog_name, const QString& chosen_file) {
    // absolutePath() drops the file name and leaves its folder.
    settings.setValue("folders/" + dialog_name, QDir::toNativeSeparators(QFileInfo(chosen_file).absolutePath()));
}

}  // namespace tharn
