// SPDX-License-Identifier: MIT
// TMainForm's memory between runs: what it restores from the settings it is
// given and writes back when it closes, and the File menu's recent files.
// Without settings (the tests of the described window) it remembers nothing.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "viewer/qt/GameForm.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerSettings.h"

namespace tharn {

namespace {

const char* const kGeometryKey = "main/geometry";
const char* const kZoomKey = "main/zoom";

}  // namespace

QList<QCheckBox*> TMainForm::DrawingCheckBoxes() const {
    return {draw_rails_check_box_,          draw_facings_check_box_,         draw_hotspots_check_box_,
            draw_feet_check_box_,           draw_active_facings_check_box_, draw_active_hotspots_check_box_,
            draw_active_feet_check_box_};
}

void TMainForm::UseSettings(QSettings* settings) {
    settings_ = settings;
    if (settings_ == nullptr) return;
    if (settings_->contains(kGeometryKey) && restoreGeometry(settings_->value(kGeometryKey).toByteArray()))
        shown_before_ = true;  // placed where it was, not at the desktop's centre
    for (QCheckBox* box : DrawingCheckBoxes()) {
        const QString key = "view/" + box->objectName();
        if (settings_->contains(key)) box->setChecked(settings_->value(key).toBool());
    }
    if (settings_->contains(kZoomKey)) SetZoom(settings_->value(kZoomKey).toInt());
    for (RecentKind kind : {RecentKind::kScene, RecentKind::kGame, RecentKind::kMod}) RebuildRecentMenu(kind);
}

void TMainForm::SaveSettings() {
    if (settings_ == nullptr) return;
    settings_->setValue(kGeometryKey, saveGeometry());
    for (QCheckBox* box : DrawingCheckBoxes()) settings_->setValue("view/" + box->objectName(), box->isChecked());
    settings_->setValue(kZoomKey, Zoom());
    if (game_form_ != nullptr) game_form_->SaveLayout(*settings_);
    settings_->sync();
}

void TMainForm::NoteRecentFile(RecentKind kind, const QString& file) {
    if (settings_ == nullptr) return;
    AddRecentFile(*settings_, kind, file);
    RebuildRecentMenu(kind);
}

QMenu* TMainForm::RecentMenu(RecentKind kind) const {
    switch (kind) {
        case RecentKind::kScene: return recent_scenes_menu_;
        case RecentKind::kGame: return recent_games_menu_;
        case RecentKind::kMod: return recent_mods_menu_;
    }
    return nullptr;
}

// "&1 /path/hall.def" and so on, newest first; a mod needs an open game.
void TMainForm::RebuildRecentMenu(RecentKind kind) {
    QMenu* menu = RecentMenu(kind);
    menu->clear();
    const QStringList files = settings_ != nullptr ? RecentFiles(*settings_, kind) : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        QAction* open = menu->addAction(QString("&%1 %2").arg((i + 1) % kRecentFileCount).arg(file));
        open->setObjectName(menu->objectName() + QString::number(i + 1));
        connect(open, &QAction::triggered, this, [this, kind, file] {
            Guarded([this, kind, file] {
                if (kind == RecentKind::kScene) OpenFile(file);
                else if (kind == RecentKind::kGame) OpenGame(file);
                else if (game_form_ != nullptr) game_form_->OpenMod(file);
            });
        });
    }
    menu->setEnabled(!files.isEmpty() && (kind != RecentKind::kMod || catalogue_ != nullptr));
}

}  // namespace tharn
