// SPDX-License-Identifier: MIT
#include "viewer/qt/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QUndoStack>
#include <algorithm>
#include <exception>
#include <limits>
#include <new>

#include "catalogue/AssetSource.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "render/SceneBackground.h"
#include "render/SavePicture.h"
#include "render/SceneMessages.h"
#include "scene/BackgroundName.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "scene/SceneOpening.h"
#include "common/FileInput.h"
#include "common/Utf8Text.h"
#include "formats/GameFileKind.h"
#include "viewer/FailureDetails.h"
#include "viewer/MinimizeName.h"
#include "viewer/Zoom.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/PictureView.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/SceneEditor.h"
#include "viewer/qt/StatusAccessible.h"
#include "viewer/qt/ScrollingPanel.h"
#include "viewer/qt/ViewerFonts.h"

namespace tharn {

// Filters and default extension for each command's file dialog. RunFileDialog takes one of these
// along with a name passed by reference: the name going in is the proposal, and the name coming
// out is the user's choice.
const FileDialogSetup kDEFOpenDialog{"DEFOpenDialog", FileDialogMode::Open, "def", {"DEF file (*.def)", "All files (*)"}};
const FileDialogSetup kDEFSaveDialog{"DEFSaveDialog", FileDialogMode::Save, "def", {"DEF file (*.def)", "All files (*)"}};
// The two picture setups offer the same filters in a different order and differ in the default
// extension. ExportPicture accepts either, because the ending of the chosen name decides the
// format, not the setup.
const FileDialogSetup kBMPSaveDialog{"BMPSaveDialog", FileDialogMode::Save, "bmp",
                                    {"BMP file (*.bmp)", "PNG file (*.png)", "All files (*)"}};
const FileDialogSetup kScenePNGSaveDialog{"ScenePNGSaveDialog", FileDialogMode::Save, "png",
                                    {"PNG file (*.png)", "BMP file (*.bmp)", "All files (*)"}};
const FileDialogSetup kGameOpenDialog{"GameOpenDialog", FileDialogMode::Open, "has", {"Hash file (*.has)", "All files (*)"}};

namespace {

const char* const kCaption = "ScenePeek";
const char* const kCaptionPrefix = "ScenePeek - ";
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kCheckBoxHeight = 17;
constexpr int kControlLeft = 8;
constexpr int kPanelBottomMargin = 8;
// The leading space matters: StepScene appends these texts directly to a scene's name.
const char* const kLastSceneText = " is the last scene.";
const char* const kFirstSceneText = " is the first scene.";

// The core takes paths as bytes in the file system's encoding, and FileName is the way back. Text
// meant for a message box is converted as UTF-8 instead, so the two kinds of string must not be
// swapped.
std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }
QString FileName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// Goes by the name alone, in any letter case, so "GAME.HAS" counts as well. OpenFile asks this
// first and looks into the content only of files that fail it.
bool IsHashFile(const QString& file_name) { return file_name.endsWith(".has", Qt::CaseInsensitive); }

// TT, COD or SS for a file that is a picture, a walk layer or a sprite
// file by its content; kOther for any other file, and one that cannot be read.
GameFileKind PictureKindOfFile(const std::string& path) {
    // The file is opened here only to be classified, and the handle is gone on return, before the
    // caller opens the path again.
    const std::unique_ptr<FileInput> file = FileInput::Open(path);
    if (file == nullptr) return GameFileKind::kOther;
    const GameFileKind kind = KindOfContent(*file);
    const bool picture = kind == GameFileKind::kTT || kind == GameFileKind::kCOD || kind == GameFileKind::kSS;
    // The other kinds, scenes among them, are folded into kOther, so a caller needs just one
    // comparison to tell a file for the Game window from one for the scene parser.
    return picture ? kind : GameFileKind::kOther;
}

// The box text for a file that is a picture, a walk layer or a sprite
// file by its content; empty for any other file, and one that cannot be read.
std::string NotASceneFile(const std::string& path) { return NotASceneText(path, PictureKindOfFile(path)); }

// Behind "Show Details..." of a scene file that did not open or parse: the
// system's reason it cannot be opened, or what it is when it is no scene.
std::string SceneFileDetails(const std::string& path) {
    // The reason for a failed open has to come first: a file that cannot be opened yields kOther
    // below, which would hide why it failed. When neither has anything to say the text is empty,
    // and ParseSucceeded adds no line for it.
    if (std::string reason = OpenFailureDetails(path); !reason.empty()) return reason;
    return NotASceneFile(path);
}

// Diagnostics are Windows-1252 bytes, unlike the error texts beside them, which go through
// FromUtf8. An empty list gives an empty string.
QString Lines(const std::vector<std::string>& lines) {
    QStringList joined;
    for (const std::string& line : lines) joined.append(FromWindows1252(line));
    return joined.join('\n');
}

}  // namespace

// picture_ is bound to the scene and the background inside the shared state, so a scene read into
// state_.CurrentDEF is what the next redraw draws, with nothing handed over. It is built in the
// initialiser list because CreateControls passes its picture to the view. The menu bar, client
// area and panel must exist before the first resize event, since resizeEvent uses them without a
// test.
TMainForm::TMainForm(TViewerState& state, TViewerDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      dialogs_(dialogs),
      picture_(state.CurrentDEF, state.Background) {
    setObjectName("MainForm");
    // The editor is a child of the window, yet the destructor deletes it by hand. Deleting a
    // QObject takes it off its parent's list of children, so the parent does not delete it a
    // second time.
    editor_ = new TSceneEditor(state_.CurrentDEF, this);
    setWindowTitle(kCaption);
    setFont(FormFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateControls();
    SetTabOrder();
    CreateActions();
    CreateMenus();
    CreateFileWatcher();
    SetAccessibleTexts();
    setAcceptDrops(true);
    // kClientHeight is the height of the area below the menu bar, so the bar's height is added to
    // get the window's. FitToPicture does the same sum when it resizes.
    resize(kClientWidth, kClientHeight + kMenuBarHeight);
    caption_ = kCaption;
}

// The editor goes first: its undo stack reports its end to this window,
// which must still be whole then.
TMainForm::~TMainForm() { delete editor_; }

// Each key is an action of the window, so that the context menu shows the
// same actions with their keys. Every action runs guarded, as a handler.
QAction* TMainForm::AddAction(const char* name, const QString& text, const QList<QKeySequence>& keys,
                              std::function<void()> body) {
    auto* created = new QAction(text, this);
    created->setObjectName(name);
    // An empty list is allowed and leaves the action without a key, as for "Show the catalogue".
    created->setShortcuts(keys);
    created->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself is what makes its keys work there, whether or not a
    // menu holding it is open.
    addAction(created);
    // The body is moved into the connection, so it lives as long as the action does and may
    // capture only what lives that long too; the bodies here capture just the window.
    connect(created, &QAction::triggered, this, [this, body = std::move(body)] { Guarded(body); });
    return created;
}

void TMainForm::CreateActions() {
    // Shortens the calls below; each body is moved on to AddAction, which wraps it in Guarded.
    auto action = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                         std::function<void()> body) { return AddAction(name, text, keys, std::move(body)); };
    open_scene_action_ = action("OpenSceneAction", "&Open scene...", {QKeySequence(Qt::CTRL | Qt::Key_O)},
                                [this] { OpenDEF(); });
    open_game_action_ = action("OpenGameAction", "Open &game...", {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] {
        // The name starts empty on each call, so this dialog proposes no earlier game, whereas
        // OpenDEF keeps its last name in def_open_name_.
        QString file_name;
        if (dialogs_.RunFileDialog(this, kGameOpenDialog, file_name)) OpenGame(file_name);
    });
    // Two keys for one action: on many keyboards "+" is Shift with "=", so Ctrl with "=" zooms in
    // without Shift.
    zoom_in_action_ = action("ZoomInAction", "Zoom &in",
                             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                             [this] { SetZoom(SteppedZoom(Zoom(), 1)); });
    zoom_out_action_ = action("ZoomOutAction", "Zoom &out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                              [this] { SetZoom(SteppedZoom(Zoom(), -1)); });
    actual_size_action_ =
        action("ActualSizeAction", "&Actual size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(kMinZoom); });
    next_scene_action_ = action("NextSceneAction", "&Next scene", {QKeySequence(Qt::Key_PageDown)},
                                [this] { StepScene(StepDirection::kNext); });
    previous_scene_action_ = action("PreviousSceneAction", "&Previous scene", {QKeySequence(Qt::Key_PageUp)},
                                    [this] { StepScene(StepDirection::kPrevious); });
    show_game_action_ = action("ShowGameAction", "Show the &catalogue", {}, [this] {
        // There is no Game window until a game is opened or a picture file is dropped. The action
        // can be triggered from outside the context menu, so it tests the pointer itself and does
        // not rely on being disabled.
        if (game_form_ == nullptr) return;
        game_form_->show();
        game_form_->raise();
        game_form_->activateWindow();
    });
    reopen_action_ = action("ReopenAction", "&Reopen scene", {QKeySequence(Qt::Key_F5)}, [this] { ReopenScene(); });
    close_action_ = action("CloseAction", "&Close", {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });
    CreateEditActions();
}

// These are the window's own action objects, not copies. A widget they are added to runs the same
// guarded bodies, which still act on this window: the close action closes the main window wherever
// it is triggered.
QList<QAction*> TMainForm::SharedWindowActions() const {
    return {open_scene_action_, open_game_action_, reopen_action_, close_action_};
}

// The order is part of the contract: contextMenuEvent cuts this list by position into 0 to 1
// (open), 2 to 4 (zoom) and 5 to 8 (scene steps, catalogue, reopen). An action inserted in the
// middle moves the separators unless the numbers there change with it.
QList<QAction*> TMainForm::ContextActions() const {
    return {open_scene_action_, open_game_action_,     zoom_in_action_,  zoom_out_action_, actual_size_action_,
            next_scene_action_, previous_scene_action_, show_game_action_, reopen_action_};
}

void TMainForm::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives on the stack and goes when the method returns. The actions belong to the
    // window, so they outlast it and can be added afresh each time.
    QMenu menu(this);
    menu.setObjectName("ContextMenu");
    menu.addActions(ContextActions().mid(0, 2));
    menu.addSeparator();
    menu.addActions(ContextActions().mid(2, 3));
    menu.addSeparator();
    menu.addActions(ContextActions().mid(5));
    menu.addSeparator();
    menu.addAction(edit_mode_action_);
    // The object commands appear only in edit mode; undo, redo and saving are listed in both
    // modes.
    if (edit_mode_) {
        menu.addActions({properties_action_, scene_fields_action_, depths_action_, insert_action_, delete_action_});
        menu.addSeparator();
    }
    menu.addActions({undo_action_, redo_action_, save_action_, save_as_action_});
    // Brought up to date just before the menu opens, because exec does not return until the menu
    // is closed.
    show_game_action_->setEnabled(game_form_ != nullptr);
    menu.exec(event->globalPos());
}

void TMainForm::SetAccessibleTexts() {
    InstallStatusAccessibility();
    image_->setAccessibleName("Scene picture");
    image_->setAccessibleDescription(
        "The scene's background with its walk rails and hotspots. Moving the pointer over it names the hotspots "
        "under the pointer in the status bar.");
    status_bar_->setAccessibleName("Status");
    status_bar_->setAccessibleDescription("The pointer's position in picture pixels and the hotspots under it.");
    status_label_->setAccessibleDescription("Status: the pointer's position in picture pixels and the hotspots under it.");
}

// The status text, announced to a screen reader when it changes.
void TMainForm::ShowStatus(const QString& text) {
    // An unchanged text is dropped here, so a screen reader is not told the same status again.
    if (text == status_label_->text()) return;
    // The old text must be read before setText overwrites it, as the announcement is given both
    // the label and what it said before.
    const QString old_text = status_label_->text();
    status_label_->setText(text);
    AnnounceStatusChange(*status_label_, *status_bar_, old_text);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file is accepted. Several files, a web address or plain text leave the
    // event unaccepted.
    if (urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // The same test as on entry, repeated because front() needs a list that is not empty.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    const QString file_name = urls.front().toLocalFile();
    // Capturing the local name by reference is sound because Guarded runs the body before it
    // returns. The other guarded bodies in this window that capture by reference depend on the
    // same thing.
    Guarded([this, &file_name] { OpenFile(file_name); });
}

// The described controls lie in the client area below the menu bar, at
// their described places.
void TMainForm::CreateControls() {
    client_area_ = new QWidget(this);
    client_area_->setObjectName("ClientArea");
    // The buttons, labels and check boxes are children of this panel, so the tops given below
    // count from the panel's upper edge, not the window's.
    left_panel_ = new TScrollingPanel(client_area_);
    left_panel_->setObjectName("LeftPanel");
    left_panel_->setFrameShape(QFrame::NoFrame);

    auto button = [this](const char* name, const QString& caption, int top) {
        auto* created = new QPushButton(caption, left_panel_);
        created->setObjectName(name);
        created->setGeometry(kControlLeft, top, kButtonWidth, kButtonHeight);
        return created;
    };
    // A label is never narrower than its text in the window's font.
    auto label = [this](const char* name, const QString& caption, int top, int width) {
        auto* created = new QLabel(caption, left_panel_);
        created->setObjectName(name);
        created->setGeometry(kControlLeft, top, std::max(width, created->fontMetrics().horizontalAdvance(caption)), 13);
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
    // In the panel's free space, below the described controls.
    edit_scene_check_box_ = check_box("EditSceneCheckBox", "Edit scene", 328, 113);
    // The content ends just below the lowest control. QRect::bottom() is the last row inside the
    // rectangle, hence the 1: the box at 328 with height 17 has its bottom at 344, the first free
    // row is 345, and the margin of 8 gives 353. A control added lower down has to take over this
    // role, or the panel will not scroll to it.
    left_panel_->SetContentHeight(edit_scene_check_box_->geometry().bottom() + 1 + kPanelBottomMargin);

    left_bevel_ = new QFrame(client_area_);
    left_bevel_->setObjectName("LeftBevel");
    left_bevel_->setFrameShape(QFrame::VLine);
    left_bevel_->setFrameShadow(QFrame::Sunken);

    // The view is given the picture once, here. Afterwards it is only told that the pixels changed
    // (update) or that the size did (PictureResized), so code that alters picture_ must call the
    // right one of the two.
    image_ = new TPictureView(picture_.Picture(), client_area_);
    image_->setObjectName("Image");

    status_bar_ = new QStatusBar(client_area_);
    status_bar_->setObjectName("StatusBar");
    status_bar_->setSizeGripEnabled(false);
    status_label_ = new QLabel(status_bar_);
    status_label_->setObjectName("StatusLabel");
    // Hotspot and file names come from game data. As plain text, a name that contains markup is
    // shown as written and not interpreted.
    status_label_->setTextFormat(Qt::PlainText);
    status_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long text never widens the window
    status_bar_->addWidget(status_label_, 1);

    connect(open_def_button_, &QPushButton::clicked, this, &TMainForm::OpenDEFButtonClick);
    connect(export_def_button_, &QPushButton::clicked, this, &TMainForm::ExportDEFButtonClick);
    connect(export_bmp_button_, &QPushButton::clicked, this, &TMainForm::ExportBMPButtonClick);
    // A check box's handler runs at every change of its state, by the user or by code.
    connect(draw_rails_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawRailsCheckBoxClick);
    connect(draw_facings_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFacingsCheckBoxClick);
    connect(draw_hotspots_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawHotspotsCheckBoxClick);
    connect(draw_feet_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFeetCheckBoxClick);
    // The "active" boxes share the handlers of the "all" boxes. That works because a handler does
    // not ask which box changed: RedrawImage reads them all again.
    connect(draw_active_facings_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFacingsCheckBoxClick);
    connect(draw_active_hotspots_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawHotspotsCheckBoxClick);
    connect(draw_active_feet_check_box_, &QCheckBox::toggled, this, &TMainForm::DrawFeetCheckBoxClick);
    connect(show_def_check_box_, &QCheckBox::toggled, this, &TMainForm::ShowDEFCheckBoxClick);
    connect(edit_scene_check_box_, &QCheckBox::toggled, this, &TMainForm::EditSceneCheckBoxClick);
    connect(image_, &TPictureView::PointerMoved, this, &TMainForm::ImageMouseMove);
    connect(image_, &TPictureView::PointerPressed, this, &TMainForm::ImageMousePress);
    connect(image_, &TPictureView::PointerReleased, this, &TMainForm::ImageMouseRelease);
    connect(image_, &TPictureView::PointerDoubleClicked, this, &TMainForm::ImageDoubleClick);
    // The step count keeps its sign on the way to SteppedZoom, just as the zoom actions pass 1 and
    // -1.
    connect(image_, &TPictureView::ZoomRequested, this,
            [this](int steps) { Guarded([this, steps] { SetZoom(SteppedZoom(Zoom(), steps)); }); });
}

void TMainForm::SetTabOrder() {
    // The order groups the controls by use and not by place: Export DEF lies second in the panel
    // but comes after the drawing switches.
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
                              export_bmp_button_,
                              edit_scene_check_box_};
    // Qt links the widgets in pairs, so the pairs must be set from first to last: twelve widgets
    // make eleven calls, each starting where the previous one ended.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The kept edges: the menu bar on top, below it the client area, whose
// panel and separator follow its height, the picture area and the status
// bar its size.
void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    menu_bar_->setGeometry(0, 0, width(), kMenuBarHeight);
    // The lower bound of 0 keeps a window shorter than its menu bar from giving a negative height;
    // the same goes for the status bar and the picture's width below.
    client_area_->setGeometry(0, kMenuBarHeight, width(), std::max(0, height() - kMenuBarHeight));
    // The panel, the separator and the picture share this height, and the status bar starts at it,
    // so the four meet without a gap.
    const int above_status = std::max(0, client_area_->height() - kStatusHeight);
    left_panel_->setGeometry(0, 0, kPanelWidth, above_status);
    left_bevel_->setGeometry(kPanelWidth, 0, kBevelWidth, above_status);
    image_->setGeometry(kPictureLeft, 0, std::max(0, width() - kPictureLeft), above_status);
    status_bar_->setGeometry(0, above_status, width(), kStatusHeight);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. The window then keeps its place and the picture is not drawn anew.
    if (event->spontaneous()) return;
    // Only the first show centres the window; a later one leaves it where the user moved it.
    if (!shown_before_) {
        shown_before_ = true;
        PlaceAtDesktopCentre();
    }
    FormShow();
}

void TMainForm::PlaceAtDesktopCentre() {
    const QScreen* desktop = screen();
    if (desktop == nullptr) return;
    // Both the size and move() count the window's frame, so the frame as a whole is centred. With
    // 1920 x 1040 available from (0, 0) and a frame of 800 x 600, the centre is (959, 519) and the
    // frame's corner goes to (560, 220).
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(desktop->availableGeometry().center());
    move(placed.topLeft());
}

// The content window goes with the main window, without its own closing;
// so does the game window, so that closing the main window ends the program.
void TMainForm::closeEvent(QCloseEvent* event) {
    // The answer starts as false, so when MaySetSceneAside throws, Guarded shows the error and the
    // window stays open with its scene.
    bool may_close = false;
    Guarded([this, &may_close] { may_close = MaySetSceneAside(); });
    if (!may_close) return event->ignore();
    // Reached only once the close is certain; a refused close writes no settings.
    SaveSettings();
    if (def_show_form_ != nullptr) def_show_form_->hide();
    if (game_form_ != nullptr) game_form_->hide();
    event->accept();
}

void TMainForm::ShowError(const std::string& utf8_text) { dialogs_.ShowError(this, FromUtf8(utf8_text)); }

QString TMainForm::StatusText() const { return status_label_->text(); }

QSize TMainForm::ClientSize() const { return client_area_->size(); }

void TMainForm::ReadSwitches() {
    // The reference leads straight into picture_, so these assignments take effect at the next
    // drawing. The check boxes are the source of the switches, and this copy is renewed before
    // each redraw and pointer pass.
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
    // The order counts: the switches decide what RedrawImage draws, the edit marks go on top of
    // the finished picture, and update() then has the view repaint. Marks drawn any earlier would
    // be painted over.
    ReadSwitches();
    picture_.RedrawImage();
    DrawEditMarks();
    image_->update();
}

void TMainForm::ShowDEFContent() {
    // The text is written anew from the scene in memory, so the content window also shows edits
    // that have not been saved. Without a content window the text in the shared state is still
    // renewed.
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

// Export BMP and the File menu's Export PNG (which proposes the scene's
// name as a PNG until a name was chosen) share the name chosen last.
// The core writes the picture 1:1 whatever the zoom (beside its target, moved
// over it only once it is complete), as a PNG when the name ends in ".png";
// a failure shows its report and leaves an old file whole.
void TMainForm::ExportBMPButtonClick() {
    Guarded([this] { ExportPicture(kBMPSaveDialog); });
}

void TMainForm::ExportPNGClick() {
    Guarded([this] {
        // While no name has been chosen, the shared name is overwritten with the PNG proposal, so
        // a scene's first PNG export does not offer a ".bmp" name. Once one has been chosen, this
        // step is skipped and that name is offered, whatever its ending.
        if (!bmp_name_chosen_) bmp_save_name_ = png_save_name_;
        ExportPicture(kScenePNGSaveDialog);
    });
}

void TMainForm::ExportPicture(const FileDialogSetup& setup) {
    if (!dialogs_.RunFileDialog(this, setup, bmp_save_name_)) return;
    // Set as soon as the dialog is confirmed, before the file is written. A failed export
    // therefore still keeps the user's name for the next try, while a cancelled dialog never gets
    // here.
    bmp_name_chosen_ = true;
    SavePicture(FileBytes(bmp_save_name_), ExportedPicture());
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
        // Unticking closes the content window only if it is on screen. Ticking the box fills it at
        // once, and FinishOpen refills it for each scene opened with its background while the box
        // stays ticked.
        if (show_def_check_box_->isChecked()) ShowDEFContent();
        else if (def_show_form_ != nullptr && def_show_form_->isVisible()) def_show_form_->close();
    });
}

void TMainForm::ImageMouseMove(std::int32_t x, std::int32_t y) {
    Guarded([this, x, y] {
        ReadSwitches();
        // The last position is kept in picture pixels, so that it is still known after this event.
        pointer_known_ = true;
        pointer_x_ = x;
        pointer_y_ = y;
        // During a drag the pointer may leave the picture, so its position is clamped: in a
        // picture 640 wide, x = 700 becomes 639 and x = -5 becomes 0. The inner std::max covers an
        // empty picture, whose width of 0 would make the upper bound -1, and std::clamp requires
        // the lower bound not to exceed the upper.
        if (edit_mode_ && editor_->Dragging()) {
            // The drag keeps its object on the picture.
            editor_->Move(std::clamp(x, 0, std::max(0, picture_.Picture().Width() - 1)),
                          std::clamp(y, 0, std::max(0, picture_.Picture().Height() - 1)));
            // The drag ends here, so the hotspot pass and its status text below are left out while
            // an object is moving.
            return ShowEditedPicture();
        }
        // The pass works on the picture and returns the status text in Windows-1252. The edit
        // marks are drawn again after it for the same reason as in RedrawImage.
        const std::string status = picture_.PointerPass(x, y);
        DrawEditMarks();
        ShowStatus(FromWindows1252(status));
        image_->update();
    });
}

QString TMainForm::ShortenedFileName(const QString& file_name) const {
    const QFontMetrics metrics(font());
    // The limit is in pixels, not characters: the window's width with its frame, less a margin for
    // the rest of the caption. MinimizeName is given a function that measures text in the window's
    // font and shortens until the name fits.
    const int limit = frameGeometry().width() - kCaptionMargin;
    const std::string shortened = MinimizeName(file_name.toStdString(), limit, [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromUtf8(text));
    });
    return FromUtf8(shortened);
}

// Each step that fails shows its box and ends the command; what the earlier
// steps changed stays (the scene, then also the caption).
void TMainForm::OpenDEF() {
    // def_open_name_ is both proposal and result, so the dialog starts from the scene file opened
    // last. Cancelling ends the command before anything is touched.
    if (!dialogs_.RunFileDialog(this, kDEFOpenDialog, def_open_name_)) return;
    OpenSceneFile(def_open_name_);
}

void TMainForm::OpenFile(const QString& file_name) {
    Guarded([this, &file_name] {
        // The file's name settles the first case and its content the second; whatever is left goes
        // to the scene parser, which reports a file that is no scene.
        if (IsHashFile(file_name)) return OpenGame(file_name);
        // A dropped picture, walk layer or sprite file is no scene: the Game
        // window shows it.
        if (const GameFileKind kind = PictureKindOfFile(FileBytes(file_name)); kind != GameFileKind::kOther)
            return PreviewInGameWindow(file_name, kind);
        // Noted here because no dialog has run: the next Open dialog then starts from a dropped
        // file or one reached by stepping.
        def_open_name_ = file_name;
        OpenSceneFile(file_name);
    });
}

// The common part of reading a scene from a folder and from an archive. The caller supplies the
// reading as a function and gets false once an error box has been shown. A conversion error does
// not return at all: it leaves as a CheckedError and reaches the Guarded call around the command.
bool TMainForm::ParseScene(const std::function<Result<void>(const DiagnosticSink&)>& read,
                           const std::string& checked_name, const FailureDetails& details) {
    std::vector<std::string> diagnostics;
    editor_->Reset();  // what is undone refers to the scene now replaced
    Result<void> parsed;
    try {
        // Each line arrives as a view that need not outlive the call, so it is copied into the
        // list.
        parsed = read([&diagnostics](std::string_view line) { diagnostics.emplace_back(line); });
    } catch (const DEFConversionError& error) {
        throw CheckedError(checked_name, error.what());  // named as tharn names it
    }
    return ParseSucceeded(parsed.Reason(), diagnostics, details);
}

bool TMainForm::ParseSucceeded(const std::string& error, const std::vector<std::string>& diagnostics,
                               const FailureDetails& details) {
    // An empty reason is the mark of success. Diagnostics gathered during a parse that succeeded
    // are dropped without being shown.
    if (error.empty()) return true;
    QStringList shown_details;
    if (!diagnostics.empty()) shown_details.append(Lines(diagnostics));
    // The callback may be empty, as for a scene from an archive. It runs only after a failure, so
    // a scene that parses costs no second look at its file.
    if (details) {
        if (const std::string reason = details(); !reason.empty()) shown_details.append(FromUtf8(EscapeInvalidUtf8(reason)));
    }
    dialogs_.ShowErrorWithDetails(this, FromUtf8(error), shown_details.join('\n'));
    return false;
}

void TMainForm::OpenSceneFile(const QString& file_name) {
    Guarded([this, &file_name] { ReadScene(file_name); });
}

void TMainForm::ReadScene(const QString& file_name) {
    // The user is asked before anything is read, because parsing resets the editor and fills
    // state_.CurrentDEF in place; after that the old scene cannot be kept.
    if (!MaySetSceneAside()) return;
    const std::string path = FileBytes(file_name);
    // The tharn:: prefix is needed: within the class, plain ReadScene finds this member and hides
    // the free function that does the parsing.
    const bool parsed = ParseScene(
        [this, &path](const DiagnosticSink& sink) { return tharn::ReadScene(path, state_.CurrentDEF, sink); }, path,
        [&path] { return SceneFileDetails(path); });
    if (!parsed) return;
    NoteRecentFile(RecentKind::kScene, file_name);
    // Origin and name are set only after a successful parse, and before FinishOpen, which forms
    // the export names from them.
    scene_name_ = file_name;
    scene_origin_ = SceneOrigin::kFolder;
    scene_catalogue_.reset();
    // The background's path needs the artbase of the scene just parsed, so it is formed inside the
    // callbacks and not beforehand. They capture the local path by reference, which holds because
    // FinishOpen calls them before it returns.
    FinishOpen(
        ShortenedFileName(file_name),
        [this, &path] { return LoadBackground(FormBackgroundName(path, state_.CurrentDEF.artbase), state_.Background); },
        [this, &path] { return PictureFailureDetails(FormBackgroundName(path, state_.CurrentDEF.artbase).path); });
}

void TMainForm::OpenCatalogueScene(std::size_t entry) {
    Guarded([this, entry] { ReadCatalogueScene(entry); });
}

void TMainForm::ReadCatalogueScene(std::size_t entry) {
    // An index past the end, or no game at all, is ignored without a message.
    if (catalogue_ == nullptr || entry >= catalogue_->Entries().size()) return;
    if (!MaySetSceneAside()) return;
    // A second owner for the length of this method: the entry, its name and the background all
    // come from the same catalogue, even if catalogue_ is pointed at another game in the meantime.
    const std::shared_ptr<Catalogue> catalogue = catalogue_;
    const std::string shown = catalogue->Entries()[entry].ShownName();
    Result<std::unique_ptr<Input>> opened = catalogue->OpenEntry(entry);
    if (!opened) {
        // The box shows the same message as for a scene file that cannot be opened, with the
        // entry's name in it, and the archive's own reason goes behind the details.
        dialogs_.ShowErrorWithDetails(this, FromUtf8(ParseDEFMessage(DEF_E_OPEN, shown)), FromWindows1252(opened.Reason()));
        return;
    }
    const std::unique_ptr<Input> input = std::move(opened).Value();
    const bool parsed = ParseScene(
        [this, &input, &shown](const DiagnosticSink& sink) {
            return tharn::ReadScene(*input, shown, state_.CurrentDEF, sink);
        },
        shown);
    if (!parsed) return;
    // The stored name is kept for the export proposals; the shown name serves the caption and the
    // messages.
    scene_name_ = FromWindows1252(catalogue->Entries()[entry].stored_name);
    scene_origin_ = SceneOrigin::kArchive;
    // The index means something only together with the catalogue it was taken from, so the two are
    // set as a pair. StepScene and ReopenScene compare the catalogue before they use the index.
    scene_entry_ = entry;
    scene_catalogue_ = catalogue;
    FinishOpen(
        FromWindows1252(shown),
        [this, &catalogue] {
            return LoadBackgroundAsset(CatalogueAssets(*catalogue), state_.CurrentDEF.artbase, state_.Background);
        },
        [this, &catalogue] { return PictureFailureDetails(CatalogueAssets(*catalogue), state_.CurrentDEF.artbase); });
}

void TMainForm::FinishOpen(const QString& caption_name, const std::function<Result<void>()>& load_background,
                           const FailureDetails& details) {
    // Qt drops a "[*]" from a window title (its mark for unsaved changes);
    // doubled, it is shown once, so the caption shows the name as it stands.
    SetCaptionName(caption_name);
    // Caption, export names and file watching come before the background, because the scene counts
    // as open even when its picture cannot be loaded. It can then still be exported, stepped from
    // or reopened.
    ProposeExportNames();
    WatchOpenFiles();
    if (const Result<void> loaded = load_background(); !loaded)
        return dialogs_.ShowErrorWithDetails(this, FromUtf8(loaded.Reason()), FromUtf8(EscapeInvalidUtf8(details())));

    // The steps build on one another: the fit reads the size of the new background, the picture
    // then takes that size, the view is told of it, and only then is the scene drawn into it.
    FitToPicture(WindowFit::kKeepEnlarged);
    picture_.MatchBackgroundSize();
    image_->PictureResized();
    if (show_def_check_box_->isChecked()) ShowDEFContent();
    RedrawImage();
}

void TMainForm::SetCaptionName(const QString& caption_name) {
    QString caption = kCaptionPrefix + caption_name;
    caption_ = caption.replace("[*]", "[*][*]");
    UpdateCaption();
}

// Export DEF and Export BMP propose the open scene's own name until the user
// has chosen one; from then on they offer the name chosen last.
void TMainForm::ProposeExportNames() {
    // A scene from a folder has a real path and is passed in the file system's encoding. A scene
    // from an archive has only a name, passed as UTF-8. The origin goes along so that
    // ProposedExportName can tell the two apart.
    const std::string name =
        scene_origin_ == SceneOrigin::kFolder ? FileBytes(scene_name_) : scene_name_.toStdString();
    if (!def_name_chosen_) def_save_name_ = FileName(ProposedExportName(name, scene_origin_, ".def"));
    if (!bmp_name_chosen_) bmp_save_name_ = FileName(ProposedExportName(name, scene_origin_, ".bmp"));
    // Renewed without a test, as this is never the user's own name: ExportPNGClick copies it only
    // while none has been chosen.
    png_save_name_ = FileName(ProposedExportName(name, scene_origin_, ".png"));
}

void TMainForm::OpenGame(const QString& hash_file) {
    Guarded([this, &hash_file] { ReadGame(hash_file); });
}

void TMainForm::OpenModAskingForGame(const QString& mod_file) {
    QString hash_file;
    if (!dialogs_.RunFileDialog(this, kGameOpenDialog, hash_file)) return;
    OpenGame(hash_file);
    // OpenGame shows its own errors and returns nothing, so the window is tested here: if the
    // first game failed to open, there is none to show the mod in.
    if (game_form_ != nullptr) game_form_->OpenMod(mod_file);
}

void TMainForm::ReadGame(const QString& hash_file) {
    // The new game is opened before anything is replaced, so a hash file that fails leaves the
    // current game and its window as they are.
    Result<Catalogue> opened = Catalogue::Open(FileBytes(hash_file));
    if (!opened) return ShowError(opened.Refused().Message());
    // A new shared object and not an assignment into the old one: a scene from the former game
    // keeps its catalogue through scene_catalogue_, and the differing pointers tell StepScene and
    // ReopenScene that it belongs to another game.
    catalogue_ = std::make_shared<Catalogue>(std::move(opened).Value());
    // The old window's layout must be stored before the next line destroys that window; the new
    // one then takes it over through RestoreLayout.
    if (game_form_ != nullptr && settings_ != nullptr) game_form_->SaveLayout(*settings_);
    game_form_ = std::make_unique<TGameForm>(*this, catalogue_, dialogs_);
    game_form_->setWindowTitle("Game - " + hash_file);
    if (settings_ != nullptr) game_form_->RestoreLayout(*settings_);
    game_form_->show();
    NoteRecentFile(RecentKind::kGame, hash_file);
    RebuildRecentMenu(RecentKind::kMod);  // a mod needs the game
    show_game_action_->setEnabled(true);
    open_mod_action_->setEnabled(true);
}

// Without a game open, a Game window over no game shows the file; it gives
// way to the game's window when a game is opened.
void TMainForm::PreviewInGameWindow(const QString& file_name, GameFileKind kind) {
    // An existing Game window is used again, with its game if it has one. A new one gets an empty
    // catalogue of its own, while catalogue_ stays null, so the main window does not take this for
    // an open game.
    if (game_form_ == nullptr) {
        game_form_ = std::make_unique<TGameForm>(*this, std::make_shared<Catalogue>(), dialogs_);
        if (settings_ != nullptr) game_form_->RestoreLayout(*settings_);
        show_game_action_->setEnabled(true);
    }
    game_form_->show();
    game_form_->raise();
    game_form_->activateWindow();
    game_form_->PreviewFile(file_name, kind);
}

// At either end the status bar says so, and nothing else happens.
void TMainForm::StepScene(StepDirection direction) {
    // No scene has been opened yet, so there is nothing to step from.
    if (scene_name_.isEmpty()) return;
    const char* const end_text = direction == StepDirection::kNext ? kLastSceneText : kFirstSceneText;
    if (scene_origin_ == SceneOrigin::kFolder) {
        // The neighbour is looked up in the folder at each step, so no list has to be kept. It is
        // opened through OpenFile, just like a dropped file.
        const std::optional<std::string> next = NeighbourSceneFile(FileBytes(scene_name_), direction);
        if (next) OpenFile(FileName(*next));
        else ShowStatus(QFileInfo(scene_name_).fileName() + end_text);
        return;
    }
    // A scene from a game that has since been replaced cannot be stepped: its index would point at
    // some unrelated entry of the new catalogue.
    if (scene_catalogue_ == nullptr || scene_catalogue_ != catalogue_) return;
    const std::vector<CatalogueEntry>& entries = catalogue_->Entries();
    std::size_t at = scene_entry_;
    // Walks over entries that are not scenes. With a scene at 0, a picture at 1 and a scene at 2,
    // a step forward from 0 passes 1 and opens 2. A step back from 0 never enters the loop, which
    // also keeps the unsigned index from wrapping below zero.
    while (direction == StepDirection::kNext ? at + 1 < entries.size() : at > 0) {
        at = direction == StepDirection::kNext ? at + 1 : at - 1;
        if (entries[at].kind != GameFileKind::kScene) continue;
        // Asked before the game window moves its selection to the next scene.
        if (!MaySetSceneAside()) return;
        // The user has agreed to give up the old scene, so its undo steps go now, before the
        // selection moves and the next scene is read.
        editor_->Reset();
        if (game_form_ != nullptr) game_form_->SelectEntry(at);
        return OpenCatalogueScene(at);
    }
    // Named by scene_entry_ and not by the loop's index, which may have moved on over entries that
    // are no scenes.
    ShowStatus(FromWindows1252(entries[scene_entry_].ShownName()) + end_text);
}

void TMainForm::ReopenScene() {
    if (scene_name_.isEmpty()) return;
    // Reads the file again in the usual way, including the question about setting the present
    // scene aside. A scene from an archive is reopened only while its own game is still the open
    // one.
    if (scene_origin_ == SceneOrigin::kFolder) return OpenSceneFile(scene_name_);
    if (scene_catalogue_ != nullptr && scene_catalogue_ == catalogue_) OpenCatalogueScene(scene_entry_);
}

int TMainForm::Zoom() const { return image_->Zoom(); }

void TMainForm::SetZoom(int zoom) {
    // The view must have the new zoom first, as FitToPicture reads it back from there. Without a
    // background there is no size to fit, and the window stays as it is.
    image_->SetZoom(zoom);
    if (!state_.Background.Empty()) FitToPicture(WindowFit::kExact);
}

// The client size for the background at the zoom, capped at what the
// screen leaves beside the window's frame; the picture scrolls beyond.
void TMainForm::FitToPicture(WindowFit fit) {
    // With no screen to measure, the largest int stands for "no limit".
    WindowSize available{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    if (const QScreen* desktop = screen()) {
        // What the window needs beyond its client area: the frame plus the menu bar. A window of
        // 800 x 600 whose frame measures 816 x 639 gives 16 across and 39 plus the menu bar down;
        // the screen's available size less this is the room for the client area.
        const QSize frame = frameGeometry().size() - size() + QSize(0, kMenuBarHeight);
        const QSize room = desktop->availableGeometry().size() - frame;
        available = {room.width(), room.height()};
    }
    const WindowSize fitted = FittedClientSize(state_.Background.Width(), state_.Background.Height(), Zoom(),
                                               kPictureLeft, kStatusHeight, available);
    QSize target(fitted.width, fitted.height);
    // Larger than the last fit in either direction: the user enlarged it.
    const QSize client = ClientSize();
    // With a last fit of 800 x 600 and a client area of 900 x 600, the user has widened the
    // window. If the next scene fits 700 x 650, it becomes 900 x 650, each side taking the larger
    // value up to the room available. A window made smaller in both directions does not count and
    // is fitted exactly.
    const bool enlarged = client.width() > fitted_size_.width() || client.height() > fitted_size_.height();
    if (fit == WindowFit::kKeepEnlarged && enlarged)
        target = target.expandedTo(client).boundedTo(QSize(available.width, available.height));
    // The plain fit is stored, not the enlarged target. If the target were stored, the window
    // would look untouched at the next scene, and the user's enlargement would be lost.
    fitted_size_ = QSize(fitted.width, fitted.height);
    resize(target + QSize(0, kMenuBarHeight));
}

// The core writes the file (beside its target, moved over it only once it
// is complete); only its creation is reported here, by the described box.
// A scene written this way counts as saved.
bool TMainForm::ExportDEFFile() {
    // False means that no file was written, whether the user cancelled or the writing failed. Only
    // the failure shows a box.
    if (!dialogs_.RunFileDialog(this, kDEFSaveDialog, def_save_name_)) return false;
    def_name_chosen_ = true;
    const QString file_name = def_save_name_;
    if (!SaveDEF(FileBytes(file_name), state_.CurrentDEF, state_.DEFText)) {
        // The message takes the name as UTF-8, not the bytes used for the path just above.
        ShowError(FillIn(kCouldNotWriteText, file_name.toStdString()));
        return false;
    }
    // Marked only after the write succeeded, so a failed export still leaves the edits counting as
    // unsaved. The stack remembers this point: undoing past it makes the scene count as changed,
    // and redoing back to it as saved.
    editor_->UndoStack().setClean();
    return true;
}

}  // namespace tharn
