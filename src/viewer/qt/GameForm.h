// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "catalogue/Catalogue.h"
#include "render/Raster.h"
#include "viewer/EntryPreview.h"
#include "viewer/ModStack.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSettings;
class QSpinBox;
class QSplitter;
class QTimer;
class QTreeView;

namespace tharn {

class TCatalogueModel;
class TModListModel;
class TMainForm;
class TPictureView;
class TViewerDialogs;

// The game window: the catalogue of a hash file as a tree with a filter, a
// preview of the selected entry read straight from its archive (TT, COD, a
// sprite file frame by frame, a scene's text), scenes opened in the main
// window, and entries exported. Thin: the catalogue, the readers and the
// writers are the core's.
class TGameForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultFrameRate = 10;

    TGameForm(TMainForm& main_form, std::shared_ptr<Catalogue> catalogue, TViewerDialogs& dialogs,
              QWidget* parent = nullptr);
    ~TGameForm() override;

    const Catalogue& Games() const { return *catalogue_; }
    // The preview as last drawn; empty for a scene, an empty frame or a failure.
    const Raster& Preview() const { return preview_; }
    std::optional<std::size_t> ShownEntry() const { return shown_entry_; }
    // The picture, walk layer or sprite file outside the game that the
    // preview shows (PreviewFile); empty while it shows an entry or nothing.
    const QString& ShownFile() const { return shown_file_; }
    std::size_t Frame() const { return frame_; }
    QTimer* PlaybackTimer() const { return playback_timer_; }
    // Makes the entry the tree's current row (and so the preview).
    void SelectEntry(std::size_t entry);
    // Shows a file of the kind kind (TT, COD or SS, told by its content) in
    // the preview, as an entry is shown, frame by frame for a sprite file;
    // the tree's selection is cleared. Its failures show as an entry's do.
    void PreviewFile(const QString& file_name, GameFileKind kind);

    // The entry menu's commands on the selected entries: their bytes as
    // stored ("Save as..."), or a PNG of each picture; each asks for a name.
    void ExportSelectedRaw();
    void ExportSelectedPNG();

    // Shows the game as mods change it, nothing written: the mods' entries
    // read their bytes in the previews and in scenes opened from here, the
    // tree marks them and the caption names the mods. Each mod opened is
    // added over those shown (ModStack): an entry that two or more change
    // shows the last one's bytes and its row another colour, its
    // description naming the mods. A mod that does not fit the game is
    // refused in an error box, the game shown as it was.
    void OpenMod(const QString& mod_file);
    // "Open mod...": asks for the mod through the dialogs.
    void OpenModClick();
    // The mods shown, in the order they were opened.
    QStringList ModFiles() const;
    // "Close mod": takes the mod selected in the mod list off (the last
    // opened when none is selected). "Close all mods": the game as its
    // archives hold it again.
    void CloseMod();
    void CloseMod(std::size_t index);
    void CloseAllMods();

    // The window's place, the splitter and the columns, kept in settings;
    // restored before the first show.
    void SaveLayout(QSettings& settings) const;
    void RestoreLayout(const QSettings& settings);

    // Frame stepping and playback (Left, Right, the play button).
    void StepFrame(int steps);
    void SetPlaying(bool playing);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A file dropped here opens as one dropped on the main window does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void SetAccessibleTexts();
    void ShowEntry(std::size_t entry);
    // The preview of a picture read from input, of the kind kind.
    void ShowPicture(Input& input, GameFileKind kind);
    void ForgetShown();
    void ShowFrame();
    void ClearPreview(const QString& text);
    void OpenEntry(const QModelIndex& index);
    std::vector<std::size_t> SelectedEntries() const;
    void ExportRaw();
    void ExportPNG();
    template <typename Body>
    void Guarded(Body&& body);
    // The mods (GameFormMods.cpp).
    QWidget* CreateModPanel();
    void ReadMod(const QString& mod_file);
    // The catalogue, the tree, the caption and the mod panel after the
    // stack of mods changed.
    void ModsChanged();
    void ShowModPanel();
    void ShowModEntries();
    // Live reload (GameFormReload.cpp).
    void WatchGame();
    QStringList GameFiles() const;
    QStringList GameFilesState() const;
    void ReloadGame();
    void CatalogueReplaced();
    void FitColumns();
    // The tree's width that shows all its columns whole.
    int TreeWidthForColumns() const;
    void FilterChanged(const QString& text);

    TMainForm& main_form_;
    std::shared_ptr<Catalogue> catalogue_;
    TViewerDialogs& dialogs_;
    TCatalogueModel* model_ = nullptr;
    QSortFilterProxyModel* filter_model_ = nullptr;

    EntryPreview entry_preview_;
    Raster preview_;
    std::optional<std::size_t> shown_entry_;
    QString shown_file_;
    GameFileKind shown_kind_ = GameFileKind::kOther;  // of the entry or the file shown
    std::size_t frame_ = 0;

    // The mods over the game as its archives hold it; none without mods.
    std::optional<ModStack> mods_;
    QString last_mod_file_;  // the mod dialog's proposal
    QString unmodded_title_;

    QPushButton* open_mod_button_ = nullptr;
    QLineEdit* filter_edit_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* no_match_label_ = nullptr;
    // The mods over the game: their list, the selected one's name, author
    // and changed entries, what bold and coloured rows mean, "Close mod"
    // and "Close all mods"; hidden without a mod.
    QWidget* mod_panel_ = nullptr;
    TModListModel* mod_list_model_ = nullptr;
    QListView* mod_list_ = nullptr;
    QLabel* mod_label_ = nullptr;
    QLabel* shared_legend_ = nullptr;
    QPlainTextEdit* mod_entries_ = nullptr;
    QPushButton* close_mod_button_ = nullptr;
    QPushButton* close_all_mods_button_ = nullptr;
    QFileSystemWatcher* game_watcher_ = nullptr;
    QTimer* game_reload_timer_ = nullptr;
    QStringList game_state_;  // the game's files' sizes and times as last read
    QSplitter* splitter_ = nullptr;
    bool columns_fitted_ = false;  // once, at the first show
    QWidget* preview_panel_ = nullptr;
    QLabel* preview_name_label_ = nullptr;  // which entry or file the preview shows
    TPictureView* preview_view_ = nullptr;
    QPlainTextEdit* scene_text_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QPushButton* previous_frame_button_ = nullptr;
    QPushButton* next_frame_button_ = nullptr;
    QSpinBox* frame_rate_ = nullptr;
    QLabel* frame_label_ = nullptr;
    QTimer* playback_timer_ = nullptr;
};

}  // namespace tharn
