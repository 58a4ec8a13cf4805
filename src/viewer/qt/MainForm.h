// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "render/ScenePicture.h"
#include "viewer/ViewerState.h"
#include "viewer/qt/ViewerDialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

namespace tharn {

class TDEFShowForm;
class TPictureView;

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

    TMainForm(TViewerState& state, TViewerDialogs& dialogs, QWidget* parent = nullptr);

    // The content window, created after this one; null before and after it.
    void SetDEFShowForm(TDEFShowForm* form) { def_show_form_ = form; }
    QCheckBox* ShowDEFCheckBox() const { return show_def_check_box_; }

    const Raster& Picture() const { return picture_.Picture(); }
    QString StatusText() const;

    // Operations of the window, also called by the handlers.
    void RedrawImage();
    void ShowDEFContent();

public slots:
    void OpenDEFButtonClick();
    void ExportDEFButtonClick();
    void ExportBMPButtonClick();
    void DrawRailsCheckBoxClick();
    void DrawFacingsCheckBoxClick();
    void DrawHotspotsCheckBoxClick();
    void DrawFeetCheckBoxClick();
    void ShowDEFCheckBoxClick();
    void ImageMouseMove(std::int32_t x, std::int32_t y);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void CreateControls();
    void SetTabOrder();
    void PlaceAtDesktopCentre();
    void ReadSwitches();
    void ShowError(const std::string& utf8_text);
    QString ShortenedFileName(const QString& file_name) const;
    void OpenDEF();
    void ExportDEFFile();
    // Runs a handler's body; an exception that leaves it becomes an error box.
    template <typename Body>
    void Guarded(Body&& body);

    TViewerState& state_;
    TViewerDialogs& dialogs_;
    ScenePicture picture_;
    TDEFShowForm* def_show_form_ = nullptr;
    bool shown_before_ = false;

    // The name each file dialog chose last.
    QString def_open_name_;
    QString def_save_name_;
    QString bmp_save_name_;

    QFrame* left_panel_ = nullptr;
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
    QFrame* left_bevel_ = nullptr;
    TPictureView* image_ = nullptr;
    QStatusBar* status_bar_ = nullptr;
};

// The file dialogs of the main window.
extern const FileDialogSetup kDEFOpenDialog;
extern const FileDialogSetup kDEFSaveDialog;
extern const FileDialogSetup kBMPSaveDialog;

}  // namespace tharn
