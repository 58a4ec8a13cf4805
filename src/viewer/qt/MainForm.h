// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "common/Result.h"
#include "render/ScenePicture.h"
#include "scene/DEFScanner.h"
#include "viewer/ProposedExportName.h"
#include "viewer/SceneSteps.h"
#include "viewer/ViewerState.h"
#include "viewer/qt/GuardedHandler.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerDialogs.h"
#include "viewer/qt/ViewerSettings.h"

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QSettings;
class QFrame;
class QLabel;
class QFileSystemWatcher;
class QTimer;
class QPushButton;
class QStatusBar;

namespace tharn {

class TDEFShowForm;
class TGameForm;
class TPictureView;
class TSceneEditor;
class TScrollingPanel;
struct PropertySheet;

// The viewer's main window: the three commands, the drawing check boxes, the
// picture and the status bar. It works on the program's state, which the
// caller owns, and shows its dialogs through the given seam. Every handler
// catches what leaves it and shows it in an error box; the window goes on.
class TMainForm final : public QWidget {
    Q_OBJECT

public:
    // The client area at start and the fixed parts around the picture.
    static constexpr int kClientWidth = 802;
    static constexpr int kClientHeight = 499;
    static constexpr int kPanelWidth = 160;
    static constexpr int kBevelWidth = 2;
    static constexpr int kStatusHeight = 19;
    static constexpr int kPictureLeft = kPanelWidth + kBevelWidth;
    static constexpr int kCaptionMargin = 200;  // the caption's file name gets the outer width less this
    // The menu bar above the client area, as a window's menu lies outside
    // its client area: the window is this much higher than the client area.
    static constexpr int kMenuBarHeight = 20;

    TMainForm(TViewerState& state, TViewerDialogs& dialogs, QWidget* parent = nullptr);

    // The content window, created after this one; null before and after it.
    void SetDEFShowForm(TDEFShowForm* form) { def_show_form_ = form; }
    QCheckBox* ShowDEFCheckBox() const { return show_def_check_box_; }

    ~TMainForm() override;

    const Raster& Picture() const { return picture_.Picture(); }
    QString StatusText() const;
    // The client area: the window below its menu bar, which holds the
    // described controls at their described places.
    QSize ClientSize() const;

    // Operations of the window, also called by the handlers.
    void RedrawImage();
    void ShowDEFContent();

    // These open steps show their failures in boxes, as the handlers do.
    // A file named on the command line or dropped on the window: a hash file
    // (.has, any case) opens the game window; a picture, walk layer or
    // sprite file (by its content) is shown in the game window's preview,
    // in a Game window of its own when no game is open; anything else opens
    // as a scene.
    void OpenFile(const QString& file_name);
    // Open DEF's steps and boxes for a scene file, without the dialog.
    void OpenSceneFile(const QString& file_name);
    // The game window over the hash file; a failure shows its box.
    void OpenGame(const QString& hash_file);
    // A mod package opened by itself (ScenePeek --mod MOD, a .thmod opened
    // from Explorer): asks for its game with Open game's dialog, then shows
    // the game as the mod changes it. A cancel leaves the window as it was.
    void OpenModAskingForGame(const QString& mod_file);
    // A scene entry of the open game, parsed from its archive's bytes, its
    // background found in the catalogue.
    void OpenCatalogueScene(std::size_t entry);
    // Page Down / Page Up; nothing at either end.
    void StepScene(StepDirection direction);
    // F5: the current scene once more.
    void ReopenScene();

    int Zoom() const;
    // Sets the zoom (1 to 8) and fits the window to the zoomed picture, up
    // to the screen's available size.
    void SetZoom(int zoom);

    // The context menu's actions, in its order (also the window's keys).
    QList<QAction*> ContextActions() const;
    // The window's keys that the game window shares (the same actions, so
    // each key has one meaning): the opens, F5 and Ctrl+Q. The zoom keys
    // there zoom its own preview.
    QList<QAction*> SharedWindowActions() const;
    TGameForm* GameForm() const { return game_form_.get(); }

    // Remembers between runs through these settings (which must outlive the
    // window): restores the window's place, the drawing switches, the zoom
    // and the recent files now, and writes them back when the window
    // closes. Without settings the window remembers nothing.
    void UseSettings(QSettings* settings);
    // A file opened: first in its recent list.
    void NoteRecentFile(RecentKind kind, const QString& file);

    // Editing. Off at start; while it is off the window behaves as the
    // viewer alone. The undo, redo and save keys work in either mode.
    bool EditMode() const { return edit_mode_; }
    void SetEditMode(bool on);
    TSceneEditor& Editor() { return *editor_; }
    bool HasUnsavedChanges() const;
    // Ctrl+S: back into the file the scene was read from; a scene from an
    // archive (or none read yet) asks for a name instead. Ctrl+Shift+S and
    // Export DEF always ask. True once the file is written; failures show
    // their box.
    bool SaveScene();
    bool SaveSceneAs();
    // The property dialogs of the selected hotspot, the scene's own fields
    // and its depths; an accepted change is one undo step.
    void EditHotspotProperties();
    void EditSceneFields();
    void EditDepths();
    // The edit mode's actions (also the window's keys), in the context menu's order.
    QList<QAction*> EditActions() const;

public slots:
    void OpenDEFButtonClick();
    void ExportDEFButtonClick();
    void ExportBMPButtonClick();
    void ExportPNGClick();
    void DrawRailsCheckBoxClick();
    void DrawFacingsCheckBoxClick();
    void DrawHotspotsCheckBoxClick();
    void DrawFeetCheckBoxClick();
    void ShowDEFCheckBoxClick();
    void ImageMouseMove(std::int32_t x, std::int32_t y);
    void ImageMousePress(std::int32_t x, std::int32_t y);
    void ImageMouseRelease(std::int32_t x, std::int32_t y);
    void ImageDoubleClick(std::int32_t x, std::int32_t y);
    void EditSceneCheckBoxClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormShow();
    void CreateControls();
    void SetTabOrder();
    void PlaceAtDesktopCentre();
    void ReadSwitches();
    void ShowError(const std::string& utf8_text);
    QString ShortenedFileName(const QString& file_name) const;
    void OpenDEF();
    // The unguarded bodies of OpenSceneFile, OpenCatalogueScene, OpenGame.
    void ReadScene(const QString& file_name);
    void ReadCatalogueScene(std::size_t entry);
    void ReadGame(const QString& hash_file);
    void PreviewInGameWindow(const QString& file_name, GameFileKind kind);
    void CreateActions();
    // The menu bar over the window's actions (MainFormMenus.cpp).
    void CreateMenus();
    QAction* AddToggle(const char* name, const QString& text, QCheckBox* box);
    // MainFormSettings.cpp.
    QList<QCheckBox*> DrawingCheckBoxes() const;
    void SaveSettings();
    QMenu* RecentMenu(RecentKind kind) const;
    void RebuildRecentMenu(RecentKind kind);
    void SetAccessibleTexts();
    void ShowStatus(const QString& text);
    // The steps after a parse that succeeded: caption, background, window.
    // load_background is refused with the error box's text; details tells
    // why, for the box's "Show Details...".
    using FailureDetails = std::function<std::string()>;
    void FinishOpen(const QString& caption_name, const std::function<Result<void>()>& load_background,
                    const FailureDetails& details);
    // A parse result as Open DEF shows it: true when the scene was read.
    // Parses a scene with read (ReadScene of a file or an entry), its
    // diagnostics kept for the error box's details; a numeral that cannot be
    // converted is a checked failure naming checked_name. False after the
    // error box was shown, with the diagnostics and what details tells.
    bool ParseScene(const std::function<Result<void>(const DiagnosticSink&)>& read, const std::string& checked_name,
                    const FailureDetails& details = {});
    bool ParseSucceeded(const std::string& error, const std::vector<std::string>& diagnostics,
                        const FailureDetails& details);
    void ProposeExportNames();
    // kExact sizes the window to the picture; kKeepEnlarged (an open)
    // keeps a window the user made larger than the last fit, growing it
    // only where the new picture needs more.
    enum class WindowFit { kExact, kKeepEnlarged };
    void FitToPicture(WindowFit fit);
    void SetCaptionName(const QString& caption_name);
    // After Save as: the scene is now that file.
    void AdoptSavedFile(const QString& file_name);
    bool ExportDEFFile();
    void CreateEditActions();
    // The arrow keys' move of the selection.
    void NudgeSelection(std::int32_t dx, std::int32_t dy);
    // The editor's marks over the picture drawn by the overlays: the rail
    // points while rails are drawn, the selection with its handles.
    void DrawEditMarks();
    // The picture an export writes: as shown, but never with the editor's
    // marks, so that it equals tharn scene render's with the same switches.
    Raster ExportedPicture();
    // Export BMP's save through the named dialog (BMP or PNG offered first).
    void ExportPicture(const FileDialogSetup& setup);
    // The picture, the pointer's status and the content window after the
    // scene or the selection changed.
    void SceneEdited();
    void ShowEditedPicture();
    void UpdateCaption();
    // Before the open scene is replaced or the window closes: true when the
    // changes are saved or may go, false when the user cancels (or the save
    // failed).
    bool MaySetSceneAside();
    // Live reload (MainFormReload.cpp).
    void CreateFileWatcher();
    void WatchOpenFiles();
    QStringList WatchedFilesState() const;
    void NoteOwnWrite();
    void ReloadChangedFiles();
    void DiscardChanges();
    // Runs a property dialog until its values are accepted or it is
    // cancelled; read gives the checked value or the refusal to show.
    template <typename Value, typename Read, typename Apply>
    void RunSheet(PropertySheet sheet, Read read, const Value& current, Apply apply);
    // Runs a handler's body; an exception that leaves it becomes an error box.
    template <typename Body>
    void Guarded(Body&& body);
    // A window action with its keys (window-wide), whose body runs guarded.
    QAction* AddAction(const char* name, const QString& text, const QList<QKeySequence>& keys,
                       std::function<void()> body);

    TViewerState& state_;
    TViewerDialogs& dialogs_;
    ScenePicture picture_;
    TDEFShowForm* def_show_form_ = nullptr;
    bool shown_before_ = false;
    QSize fitted_size_{kClientWidth, kClientHeight};  // the window's size by the last fit

    // Editing.
    TSceneEditor* editor_ = nullptr;
    bool edit_mode_ = false;
    QString caption_;  // without the unsaved mark
    // Where the pointer was last over the picture, for the status after a
    // change and for Insert.
    bool pointer_known_ = false;
    std::int32_t pointer_x_ = 0;
    std::int32_t pointer_y_ = 0;

    // The name each file dialog chose last.
    QString def_open_name_;
    QString def_save_name_;
    QString bmp_save_name_;
    QString png_save_name_;  // the scene's own name as a PNG
    // Whether the user chose the export names (else the scene's are proposed).
    bool def_name_chosen_ = false;
    bool bmp_name_chosen_ = false;

    // The open scene: a file, or an entry of the open game.
    QString scene_name_;
    SceneOrigin scene_origin_ = SceneOrigin::kFolder;
    std::size_t scene_entry_ = 0;
    std::shared_ptr<Catalogue> catalogue_;        // the open game
    std::shared_ptr<Catalogue> scene_catalogue_;  // the game the open scene came from
    std::unique_ptr<TGameForm> game_form_;

    QAction* open_scene_action_ = nullptr;
    QAction* open_game_action_ = nullptr;
    QAction* zoom_in_action_ = nullptr;
    QAction* zoom_out_action_ = nullptr;
    QAction* actual_size_action_ = nullptr;
    QAction* next_scene_action_ = nullptr;
    QAction* previous_scene_action_ = nullptr;
    QAction* show_game_action_ = nullptr;
    QAction* reopen_action_ = nullptr;
    QAction* close_action_ = nullptr;
    QAction* edit_mode_action_ = nullptr;
    QAction* undo_action_ = nullptr;
    QAction* redo_action_ = nullptr;
    QAction* save_action_ = nullptr;
    QAction* save_as_action_ = nullptr;
    QAction* properties_action_ = nullptr;
    QAction* scene_fields_action_ = nullptr;
    QAction* depths_action_ = nullptr;
    QAction* insert_action_ = nullptr;
    QAction* delete_action_ = nullptr;
    QAction* clear_selection_action_ = nullptr;
    QList<QAction*> nudge_actions_;
    QAction* open_mod_action_ = nullptr;
    QMenuBar* menu_bar_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QMenu* recent_scenes_menu_ = nullptr;
    QMenu* recent_games_menu_ = nullptr;
    QMenu* recent_mods_menu_ = nullptr;
    QSettings* settings_ = nullptr;
    QWidget* client_area_ = nullptr;  // enabled with the edit mode, as are the five above

    TScrollingPanel* left_panel_ = nullptr;
    QPushButton* open_def_button_ = nullptr;
    QPushButton* export_def_button_ = nullptr;
    QPushButton* export_bmp_button_ = nullptr;
    QLabel* label1_ = nullptr;
    QCheckBox* draw_rails_check_box_ = nullptr;
    QCheckBox* draw_facings_check_box_ = nullptr;
    QCheckBox* draw_hotspots_check_box_ = nullptr;
    QCheckBox* draw_feet_check_box_ = nullptr;
    QLabel* label2_ = nullptr;
    QCheckBox* draw_active_facings_check_box_ = nullptr;
    QCheckBox* draw_active_hotspots_check_box_ = nullptr;
    QCheckBox* draw_active_feet_check_box_ = nullptr;
    QCheckBox* show_def_check_box_ = nullptr;
    QCheckBox* edit_scene_check_box_ = nullptr;
    QFrame* left_bevel_ = nullptr;
    TPictureView* image_ = nullptr;
    QStatusBar* status_bar_ = nullptr;
    QLabel* status_label_ = nullptr;  // the status text, inside the status bar
    QFileSystemWatcher* file_watcher_ = nullptr;
    QTimer* reload_timer_ = nullptr;
    QStringList watched_files_;  // the scene file and its background
    QStringList watched_state_;  // their sizes and times as last read or written
};

// Runs a handler's body; an exception that leaves it becomes an error box.
template <typename Body>
void TMainForm::Guarded(Body&& body) {
    RunGuarded(dialogs_, this, std::forward<Body>(body));
}

// The file dialogs of the main window.
extern const FileDialogSetup kDEFOpenDialog;
extern const FileDialogSetup kDEFSaveDialog;
extern const FileDialogSetup kBMPSaveDialog;
extern const FileDialogSetup kGameOpenDialog;

}  // namespace tharn
