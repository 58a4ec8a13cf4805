// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace tharn {

// What ScenePeek remembers between runs (QSettings, where the program was
// given settings; the windows remember nothing without them): the windows'
// places, the splitter and the columns, the drawing switches, the zoom, the
// recent files and the folders the file dialogs were last left in.
enum class RecentKind { kScene, kGame, kMod };
inline constexpr int kRecentFileCount = 10;

QStringList RecentFiles(const QSettings& settings, RecentKind kind);
// Puts the file (by its absolute path) first in its list, once; the list
// keeps the newest ten.
void AddRecentFile(QSettings& settings, RecentKind kind, const QString& file);

// The folder the named file dialog was left in last; empty before.
QString LastFolder(const QSettings& settings, const QString& dialog_name);
void RememberFolder(QSettings& settings, const QString& dialog_name, const QString& chosen_file);

}  // namespace tharn
