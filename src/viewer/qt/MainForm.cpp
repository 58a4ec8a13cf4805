// SPDX-License-Identifier: MIT
#include "viewer/qt/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <algorithm>
#include <exception>
#include <new>

#include "render/OpenScene.h"
#include "render/SceneMessages.h"
#include "render/TrueColorBMP.h"
#include "scene/BackgroundName.h"
#include "scene/DEFExport.h"
#include "viewer/MinimizeName.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/PictureView.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerFonts.h"

namespace tharn {

const FileDialogSetup kDEFOpenDialog{"DEFOpenDialog", FileDialogMode::Open, "def", {"DEF file (*.def)", "All files (*)"}};
const FileDialogSetup kDEFSaveDialog{"DEFSaveDialog", FileDialogMode::Save, "def", {"DEF file (*.def)", "All files (*)"}};
const FileDialogSetup kBMPSaveDialog{"BMPSaveDialog", FileDialogMode::Save, "bmp", {"BMP file (*.bmp)", "All files (*)"}};

namespace {

const char* const kCaption = "ScenePeek";
const char* const kCaptionPrefix = "ScenePeek - ";
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kCheckBoxHeight = 17;
constexpr int kControlLeft = 8;

std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }

}  // namespace

TMainForm::TMainForm(TViewerState& state, TViewerDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      dialogs_(dialogs),
      picture_(state.CurrentDEF, state.Background) {
    setObjectName("MainForm");
    setWindowTitle(kCaption);
    setFont(FormFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateControls();
    SetTabOrder();
    resize(kClientWidth, kClientHeight);
}

void TMainForm::CreateControls() {
    left_panel_ = new QFrame(this);
    left_panel_->setObjectName("LeftPanel");
    left_panel_->setFrameShape(QFrame::NoFrame);

    auto button = [this](const char* name, const QString& caption, int top) {
        auto* created = new QPushButton(caption, left_panel_);
        created->setObjectName(name);
        created->setGeometry(kControlLeft, top, kButtonWidth, kButtonHeight);
        return created;
    };
    auto label = [this](const char* name, const QString& caption, int top, int width) {
        auto* created = new QLabel(caption, left_panel_);
        created->setObjectName(name);
        created->setGeometry(kControlLeft, top, width, 13);
        return created;
    };
    auto check_box = [this](const char* name, const QString& caption, int top, int width) {
        auto* created = new QCheckBox(caption, left_panel_);
        created->setObjectName(name);
        created->setGeometry(kControlLeft, top, width, kCheckBoxHeight);
        return created;
    };
    open_def_button_ = button("OpenDEFButton", "&Open DEF", 8);
    export_def_button_ = button("ExportDEFButton", "Export &DEF", 40);
    export_bmp_button_ = button("ExportBMPButton", "Export &BMP", 72);
    label1_ = label("Label1", "Draw all ...", 120, 50);
    draw_rails_check_box_ = check_box("DrawRailsCheckBox", "... rails", 136, 97);
    draw_facings_check_box_ = check_box("DrawFacingsCheckBox", "... facings", 152, 97);
    draw_hotspots_check_box_ = check_box("DrawHotspotsCheckBox", "... hotspots", 168, 97);
    draw_feet_check_box_ = check_box("DrawFeetCheckBox", "... feet positions", 184, 97);
    label2_ = label("Label2", "Draw active ...", 216, 69);
    draw_active_facings_check_box_ = check_box("DrawActiveFacingsCheckBox", "... facings", 232, 97);
    draw_active_hotspots_check_box_ = check_box("DrawActiveHotspotsCheckBox", "... hotspots", 248, 97);
    draw_active_feet_check_box_ = check_box("DrawActiveFeetCheckBox", "... feet positions", 264, 97);
    show_def_check_box_ = check_box("ShowDEFCheckBox", "Show DEF content", 296, 113);

    left_bevel_ = new QFrame(this);
    left_bevel_->setObjectName("LeftBevel");
    left_bevel_->setFrameShape(QFrame::VLine);
    left_bevel_->setFrameShadow(QFrame::Sunken);

    image_ = new TPictureView(picture_.Picture(), this);
    image_->setObjectName("Image");

    status_bar_ = new QStatusBar(this);
    status_bar_->setObjectName("StatusBar");
    status_bar_->setSizeGripEnabled(false);

    connect(open_def_button_, &QPushButton::clicked, this, &TMainForm::OpenDEFButtonClick);
    connect(export_def_button_, &QPushButton::clicked, this, &TMainForm::ExportDEFButtonClick);
    connect(export_bmp_button_, &QPushButton::clicked, this, &TMainForm::ExportBMPButtonClick);
    // A check box's handler runs at every change of its state, by the user or by code.
    connect(draw_rails_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawRailsCheckBoxClick);
    connect(draw_facings_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFacingsCheckBoxClick);
    connect(draw_hotspots_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawHotspotsCheckBoxClick);
    connect(draw_feet_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFeetCheckBoxClick);
    connect(draw_active_facings_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFacingsCheckBoxClick);
    connect(draw_active_hotspots_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawHotspotsCheckBoxClick);
    connect(draw_active_feet_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFeetCheckBoxClick);
    connect(show_def_check_box_, &QCheckBox::toggled, this, &TMainForm::ShowDEFCheckBoxClick);
    connect(image_, &TPictureView::PointerMoved, this, &TMainForm::ImageMouseMove);
}

void TMainForm::SetTabOrder() {
    QWidget* const order[] = {open_def_button_,
                              draw_rails_check_box_,
                              draw_facings_check_box_,
                              draw_hotspots_check_box_,
                              draw_feet_check_box_,
                              draw_active_facings_check_box_,
                              draw_active_hotspots_check_box_,
                              draw_active_feet_check_box_,
                              export_def_button_,
                              show_def_check_box_,
                              export_bmp_button_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The kept edges: the panel and the separator follow the window's height,
// the picture area and the status bar its size.
void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int above_status = std::max(0, height() - kStatusHeight);
    left_panel_->setGeometry(0, 0, kPanelWidth, above_status);
    left_bevel_->setGeometry(kPanelWidth, 0, kBevelWidth, above_status);
    image_->setGeometry(kPictureLeft, 0, std::max(0, width() - kPictureLeft), above_status);
    status_bar_->setGeometry(0, above_status, width(), kStatusHeight);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    if (!shown_before_) {
        shown_before_ = true;
        PlaceAtDesktopCentre();
    }
    FormShow();
}

void TMainForm::PlaceAtDesktopCentre() {
    const QScreen* desktop = screen();
    if (desktop == nullptr) return;
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(desktop->availableGeometry().center());
    move(placed.topLeft());
}

// The content window goes with the main window, without its own closing.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (def_show_form_ != nullptr) def_show_form_->hide();
    event->accept();
}

template <typename Body>
void TMainForm::Guarded(Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        dialogs_.ShowError(this, "Out of memory.");
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, FromUtf8(error.what()));
    } catch (...) {
        dialogs_.ShowError(this, "Unknown error.");
    }
}

void TMainForm::ShowError(const std::string& utf8_text) { dialogs_.ShowError(this, FromUtf8(utf8_text)); }

QString TMainForm::StatusText() const { return status_bar_->currentMessage(); }

void TMainForm::ReadSwitches() {
    OverlaySwitches& switches = picture_.Switches();
    switches.draw_rails = draw_rails_check_box_->isChecked();
    switches.draw_hotspots = draw_hotspots_check_box_->isChecked();
    switches.draw_facings = draw_facings_check_box_->isChecked();
    switches.draw_feet = draw_feet_check_box_->isChecked();
    switches.active_hotspots = draw_active_hotspots_check_box_->isChecked();
    switches.active_facings = draw_active_facings_check_box_->isChecked();
    switches.active_feet = draw_active_feet_check_box_->isChecked();
}

void TMainForm::RedrawImage() {
    ReadSwitches();
    picture_.RedrawImage();
    image_->update();
}

void TMainForm::ShowDEFContent() {
    ExportDEF(state_.CurrentDEF, state_.DEFText);
    if (def_show_form_ != nullptr) def_show_form_->ShowLines(state_.DEFText);
}

void TMainForm::FormShow() {
    Guarded([this] { RedrawImage(); });
}

void TMainForm::OpenDEFButtonClick() {
    Guarded([this] { OpenDEF(); });
}

void TMainForm::ExportDEFButtonClick() {
    Guarded([this] { ExportDEFFile(); });
}

// The core writes the picture (beside its target, moved over it only once it
// is complete); a failure shows its report and leaves an old file whole.
void TMainForm::ExportBMPButtonClick() {
    Guarded([this] {
        if (!dialogs_.RunFileDialog(this, kBMPSaveDialog, bmp_save_name_)) return;
        SaveTrueColorBMP(FileBytes(bmp_save_name_), picture_.Picture());
    });
}

void TMainForm::DrawRailsCheckBoxClick() {
    Guarded([this] { RedrawImage(); });
}

void TMainForm::DrawFacingsCheckBoxClick() {
    Guarded([this] { RedrawImage(); });
}

void TMainForm::DrawHotspotsCheckBoxClick() {
    Guarded([this] { RedrawImage(); });
}

void TMainForm::DrawFeetCheckBoxClick() {
    Guarded([this] { RedrawImage(); });
}

void TMainForm::ShowDEFCheckBoxClick() {
    Guarded([this] {
        if (show_def_check_box_->isChecked()) ShowDEFContent();
        else if (def_show_form_ != nullptr && def_show_form_->isVisible()) def_show_form_->close();
    });
}

void TMainForm::ImageMouseMove(std::int32_t x, std::int32_t y) {
    Guarded([this, x, y] {
        ReadSwitches();
        const std::string status = picture_.PointerPass(x, y);
        status_bar_->showMessage(FromWindows1252(status));
        image_->update();
    });
}

QString TMainForm::ShortenedFileName(const QString& file_name) const {
    const QFontMetrics metrics(font());
    const int limit = frameGeometry().width() - kCaptionMargin;
    const std::string shortened = MinimizeName(file_name.toStdString(), limit, [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromUtf8(text));
    });
    return FromUtf8(shortened);
}

// Each step that fails shows its box and ends the command; what the earlier
// steps changed stays (the scene, then also the caption).
void TMainForm::OpenDEF() {
    if (!dialogs_.RunFileDialog(this, kDEFOpenDialog, def_open_name_)) return;
    const QString file_name = def_open_name_;
    const std::string path = FileBytes(file_name);
    if (Result<void> read = ReadSceneFile(path, state_.CurrentDEF); !read) return ShowError(read.Reason());

    // Qt drops a "[*]" from a window title (its mark for unsaved changes);
    // doubled, it is shown once, so the caption shows the name as it stands.
    QString caption = kCaptionPrefix + ShortenedFileName(file_name);
    setWindowTitle(caption.replace("[*]", "[*][*]"));
    if (Result<void> loaded = LoadBackground(FormBackgroundName(path, state_.CurrentDEF.artbase), state_.Background);
        !loaded)
        return ShowError(loaded.Reason());

    resize(state_.Background.Width() + kPictureLeft, height());
    resize(width(), state_.Background.Height() + kStatusHeight);
    picture_.MatchBackgroundSize();
    if (show_def_check_box_->isChecked()) ShowDEFContent();
    RedrawImage();
}

// The core writes the file (beside its target, moved over it only once it
// is complete); only its creation is reported here, by the described box.
void TMainForm::ExportDEFFile() {
    if (!dialogs_.RunFileDialog(this, kDEFSaveDialog, def_save_name_)) return;
    const QString file_name = def_save_name_;
    if (!SaveDEF(FileBytes(file_name), state_.CurrentDEF, state_.DEFText))
        ShowError(FillIn(kCouldNotWriteText, file_name.toStdString()));
}

}  // namespace tharn
