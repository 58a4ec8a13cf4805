// SPDX-License-Identifier: MIT
#include "viewer/qt/GameForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "roundtrip/RoundTrip.h"
#include "viewer/ProposedExportName.h"
#include "viewer/Zoom.h"
#include "viewer/qt/CatalogueModel.h"
#include "viewer/qt/GuardedHandler.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/PictureView.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn {

namespace {

// Runs the window that browses a game's catalogue and previews what is picked. The filter field
// drives a proxy between the catalogue model and the tree; a new current row leads to ShowEntry,
// while a file outside the game comes in through PreviewFile. Both begin with ForgetShown and hand
// a picture to ShowPicture, which reads it into entry_preview_; ShowFrame then draws frame_ into
// preview_. The step buttons, the arrow keys and the playback timer meet in StepFrame. A shown
// entry and a shown file exclude each other, and entries are passed around as their numbers in the
// catalogue.
const FileDialogSetup kRawSaveDialog{"RawSaveDialog", FileDialogMode::Save, "", {"All files (*)"}};
const FileDialogSetup kPNGSaveDialog{"PNGSaveDialog", FileDialogMode::Save, "png", {"PNG file (*.png)", "All files (*)"}};

constexpr int kMinimumPreviewWidth = 320;
constexpr int kMinimumPreviewHeight = 240;
constexpr int kMaxFrameRate = 60;
const char* const kNoMatchText = "no entry matches";
// SaveLayout and RestoreLayout share these keys; under a changed key, a layout saved earlier is no
// longer found.
const char* const kGeometryKey = "game/geometry";
const char* const kSplitterKey = "game/splitter";
const char* const kColumnsKey = "game/columns";

// Paths go to the core's readers and writers as bytes in the file system's encoding, not as
// QString.
std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent. CreateControls must come
// before SetAccessibleTexts, which dereferences the controls it makes.
TGameForm::TGameForm(TMainForm& main_form, std::shared_ptr<Catalogue> catalogue, TViewerDialogs& dialogs,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), main_form_(main_form), catalogue_(std::move(catalogue)), dialogs_(dialogs) {
    setObjectName("GameForm");
    setWindowTitle("Game");
    CreateControls();
    SetAccessibleTexts();
    WatchGame();
    resize(900, 560);
}

TGameForm::~TGameForm() = default;

void TGameForm::CreateControls() {
    model_ = new TCatalogueModel(*catalogue_, this);
    filter_model_ = new QSortFilterProxyModel(this);
    filter_model_->setSourceModel(model_);
    filter_model_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    filter_model_->setFilterKeyColumn(TCatalogueModel::kNameColumn);
    filter_model_->setFilterRole(TCatalogueModel::kPathRole);
    // An archive or folder whose own path does not match stays visible while something below it
    // does; without this, a matching file would vanish together with its parent rows.
    filter_model_->setRecursiveFilteringEnabled(true);

    open_mod_button_ = new QPushButton("Open &mod...", this);
    open_mod_button_->setObjectName("OpenModButton");
    filter_edit_ = new QLineEdit(this);
    filter_edit_->setObjectName("FilterEdit");
    filter_edit_->setPlaceholderText("Filter paths");
    filter_edit_->setClearButtonEnabled(true);
    tree_ = new QTreeView(this);
    tree_->setObjectName("CatalogueTree");
    tree_->setModel(filter_model_);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row and take its height for all, which keeps a large tree quick;
    // it holds only while every row is equally high.
    tree_->setUniformRowHeights(true);
    tree_->expandAll();
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // With a stretched last section the header's length would follow the viewport, and
    // TreeWidthForColumns could not learn from it how wide the columns are.
    tree_->header()->setStretchLastSection(false);
    no_match_label_ = new QLabel(kNoMatchText, this);
    no_match_label_->setObjectName("NoMatchLabel");
    no_match_label_->hide();
    mod_panel_ = CreateModPanel();

    preview_panel_ = new QWidget(this);
    preview_panel_->setObjectName("PreviewPanel");
    preview_name_label_ = new QLabel(preview_panel_);
    preview_name_label_->setObjectName("PreviewNameLabel");
    // Paths are shown letter for letter; the label's default would guess at rich text and could
    // swallow characters that look like markup.
    preview_name_label_->setTextFormat(Qt::PlainText);
    // A long path never widens the preview, so the splitter stays.
    preview_name_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    preview_view_ = new TPictureView(preview_, preview_panel_);
    preview_view_->setObjectName("PreviewView");
    preview_view_->setMinimumSize(kMinimumPreviewWidth, kMinimumPreviewHeight);
    // The Left and Right shortcuts work only while the focus is inside the preview panel, so the
    // picture has to be able to take it, by click or by Tab.
    preview_view_->setFocusPolicy(Qt::StrongFocus);
    scene_text_ = new QPlainTextEdit(preview_panel_);
    scene_text_->setObjectName("SceneTextView");
    scene_text_->setReadOnly(true);
    scene_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    scene_text_->hide();
    previous_frame_button_ = new QPushButton("<", preview_panel_);
    previous_frame_button_->setObjectName("PreviousFrameButton");
    play_button_ = new QPushButton("&Play", preview_panel_);
    play_button_->setObjectName("PlayButton");
    play_button_->setCheckable(true);
    next_frame_button_ = new QPushButton(">", preview_panel_);
    next_frame_button_->setObjectName("NextFrameButton");
    frame_rate_ = new QSpinBox(preview_panel_);
    frame_rate_->setObjectName("FrameRateSpinBox");
    // The lower end of 1 also protects the timer: its interval is 1000 / rate, which must never
    // divide by zero.
    frame_rate_->setRange(1, kMaxFrameRate);
    frame_rate_->setValue(kDefaultFrameRate);
    frame_rate_->setSuffix(" per second");
    frame_label_ = new QLabel(preview_panel_);
    frame_label_->setObjectName("FrameLabel");
    // Its text changes with every entry; were its width to follow, the
    // preview's minimum would, and the splitter would move the tree.
    frame_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    playback_timer_ = new QTimer(this);
    playback_timer_->setObjectName("PlaybackTimer");
    // Set by hand because the spin box got its value before valueChanged was connected: 1000 / 10
    // gives 100 ms a frame.
    playback_timer_->setInterval(1000 / kDefaultFrameRate);

    auto* controls = new QHBoxLayout;
    controls->addWidget(previous_frame_button_);
    controls->addWidget(play_button_);
    controls->addWidget(next_frame_button_);
    controls->addWidget(frame_rate_);
    controls->addWidget(frame_label_, 1);
    auto* preview_layout = new QVBoxLayout(preview_panel_);
    preview_layout->addWidget(preview_name_label_);
    preview_layout->addWidget(preview_view_, 1);
    preview_layout->addWidget(scene_text_, 1);
    preview_layout->addLayout(controls);
    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(filter_edit_, 1);
    top->addWidget(open_mod_button_);
    left_layout->addLayout(top);
    left_layout->addWidget(tree_, 1);
    left_layout->addWidget(no_match_label_);
    left_layout->addWidget(mod_panel_);
    splitter_ = new QSplitter(this);
    splitter_->setObjectName("GameSplitter");
    splitter_->addWidget(left);
    splitter_->addWidget(preview_panel_);
    // Extra width goes to the preview alone; the tree keeps its width when the window grows.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter_);

    // Left and Right step frames while the preview or its controls have the
    // focus; in the tree they keep moving through it.
    auto frame_key = [this](const char* name, Qt::Key key, int steps) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut's context counts from the widget that the action is added to. Added to the
        // form instead, the arrow keys would be taken from the tree as well.
        preview_panel_->addAction(action);
        connect(action, &QAction::triggered, this, [this, steps] { Guarded([this, steps] { StepFrame(steps); }); });
    };
    frame_key("PreviousFrameAction", Qt::Key_Left, -1);
    frame_key("NextFrameAction", Qt::Key_Right, 1);
    // Escape in the filter field empties it.
    auto* clear_filter = new QAction(filter_edit_);
    clear_filter->setObjectName("ClearFilterAction");
    clear_filter->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape acts only while the field itself has the focus. Clearing it emits textChanged, so
    // FilterChanged brings the whole tree back.
    clear_filter->setShortcutContext(Qt::WidgetShortcut);
    filter_edit_->addAction(clear_filter);
    connect(clear_filter, &QAction::triggered, filter_edit_, &QLineEdit::clear);
    // The main window's keys work here too (the same actions, so each key
    // has one meaning); Page Down and Page Up stay the tree's.
    addActions(main_form_.SharedWindowActions());
    // The zoom keys zoom the preview, square pixels as in the main window.
    auto zoom_key = [this](const char* name, const QString& text, const QList<QKeySequence>& keys, auto zoom) {
        // The zoom argument is a function from the present zoom to the new one, so stepping and
        // resetting share this code. The actions sit on the form with the default context and so
        // work wherever the focus is in this window.
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, zoom] { preview_view_->SetZoom(zoom(preview_view_->Zoom())); });
    };
    // Ctrl+= is bound too because on many keyboards plus is the shifted equals key.
    zoom_key("PreviewZoomInAction", "Zoom &in",
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             [](int zoom) { return SteppedZoom(zoom, 1); });
    zoom_key("PreviewZoomOutAction", "Zoom &out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
             [](int zoom) { return SteppedZoom(zoom, -1); });
    // Ignores the present zoom: actual size is the smallest zoom there is.
    zoom_key("PreviewActualSizeAction", "&Actual size", {QKeySequence(Qt::CTRL | Qt::Key_0)},
             [](int) { return kMinZoom; });
    connect(preview_view_, &TPictureView::ZoomRequested, this,
            [this](int steps) { preview_view_->SetZoom(SteppedZoom(preview_view_->Zoom(), steps)); });

    connect(filter_edit_, &QLineEdit::textChanged, this, [this](const QString& text) { FilterChanged(text); });
    // Follows the current row, not the selection, so extending a selection previews the row
    // reached last. A row with a negative entry number leaves the preview as it was.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        const qlonglong entry = current.data(TCatalogueModel::kEntryRole).toLongLong();
        if (entry >= 0) Guarded([this, entry] { ShowEntry(static_cast<std::size_t>(entry)); });
    });
    connect(open_mod_button_, &QPushButton::clicked, this, &TGameForm::OpenModClick);
    connect(tree_, &QTreeView::activated, this, [this](const QModelIndex& index) { OpenEntry(index); });
    connect(previous_frame_button_, &QPushButton::clicked, this, [this] { Guarded([this] { StepFrame(-1); }); });
    connect(next_frame_button_, &QPushButton::clicked, this, [this] { Guarded([this] { StepFrame(1); }); });
    // Connected to toggled, which a programmatic setChecked emits too; that is why SetPlaying
    // blocks the button's signals while it sets the state.
    connect(play_button_, &QPushButton::toggled, this, [this](bool playing) { SetPlaying(playing); });
    // Whole milliseconds, rounded down: a rate of 60 gives 1000 / 60 = 16 ms. A running timer
    // takes the new interval at once, so the rate can change during playback.
    connect(frame_rate_, &QSpinBox::valueChanged, this, [this](int rate) { playback_timer_->setInterval(1000 / rate); });
    connect(playback_timer_, &QTimer::timeout, this, [this] { Guarded([this] { StepFrame(1); }); });
    // Brings the frame controls into their disabled state. It touches the timer, the buttons, the
    // label and the picture view, so it can run only after all of them exist.
    ClearPreview({});
    // Without a game (a window opened for a dropped picture) there is
    // nothing for a mod to change.
    open_mod_button_->setEnabled(!catalogue_->HashFile().empty());
    setAcceptDrops(true);
}

void TGameForm::SetAccessibleTexts() {
    tree_->setAccessibleName("Catalogue");
    tree_->setAccessibleDescription("The archives of the game, their folders and files with size and kind.");
    filter_edit_->setAccessibleName("Filter");
    filter_edit_->setAccessibleDescription(
        "Shows only the archives, folders and files whose paths contain this text, in any letter case.");
    preview_view_->setAccessibleName("Preview");
    preview_view_->setAccessibleDescription("The picture of the selected file, read from its archive.");
    scene_text_->setAccessibleName("Scene text");
    play_button_->setAccessibleName("Play");
    play_button_->setAccessibleDescription("Plays the frames of the sprite file, or pauses them.");
    previous_frame_button_->setAccessibleName("Previous frame");
    next_frame_button_->setAccessibleName("Next frame");
    frame_rate_->setAccessibleName("Frame rate");
    frame_rate_->setAccessibleDescription("Frames shown per second while playing.");
    // No name of its own: the visible text ("Frame 1 of 8, 32 x 48") is
    // what a screen reader reads.
    frame_label_->setAccessibleDescription("The frame shown and the size of the picture.");
    preview_name_label_->setAccessibleDescription("The entry or the file that the preview shows.");
    open_mod_button_->setAccessibleName("Open mod");
    open_mod_button_->setAccessibleDescription("Shows the game as a mod package changes it, without changing the game.");
}

// The template's body is visible only in this source file, so Guarded can be used only here;
// GameFormMods.cpp calls RunGuarded itself with the same dialogs and parent.
template <typename Body>
void TGameForm::Guarded(Body&& body) {
    RunGuarded(dialogs_, this, std::forward<Body>(body));
}

// The tree over the catalogue as it now is, the entry shown before read again.
void TGameForm::CatalogueReplaced() {
    // Holds a catalogue number, which is used again after the reset and so has to mean the same
    // entry in the new catalogue. When a file from outside is shown there is no number, and that
    // preview stays untouched.
    const std::optional<std::size_t> shown = shown_entry_;
    // Resetting the model drops the tree's expansion and its current row, hence the steps that
    // follow. Expanding comes before FitColumns, since collapsed rows do not count towards a
    // column's width.
    model_->CatalogueChanged();
    tree_->expandAll();
    FitColumns();  // a reset model forgets the widths, and changed names are bold
    if (shown) {
        SelectEntry(*shown);
        ShowEntry(*shown);
    }
}

// Each column as wide as its widest name; the tree as wide as its columns,
// so that every name shows whole. The user may resize both afterwards.
void TGameForm::FitColumns() {
    for (int column = 0; column < TCatalogueModel::kColumnCount; ++column) tree_->resizeColumnToContents(column);
}

int TGameForm::TreeWidthForColumns() const {
    // The columns, the frame on both sides and room for a vertical scroll bar. With columns of 500
    // in total, a frame of 1 and a scroll bar of 16 this is 500 + 2 + 16 = 518.
    return tree_->header()->length() + 2 * tree_->frameWidth() +
           tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
}

void TGameForm::FilterChanged(const QString& text) {
    QString path = text;
    // The paths are matched with forward slashes, so a typed maps\town looks for maps/town. As a
    // fixed string, characters such as * or . stand for themselves. The copy is needed because
    // replace changes the string in place.
    filter_model_->setFilterFixedString(path.replace('\\', '/'));
    tree_->expandAll();
    // With recursive filtering, no top-level row means no match at any depth. An empty filter
    // never shows the label, even over an empty catalogue.
    no_match_label_->setVisible(!text.isEmpty() && filter_model_->rowCount() == 0);
    // The preview never shows what the filter hides.
    if (shown_entry_ && !filter_model_->mapFromSource(model_->IndexOfEntry(*shown_entry_)).isValid()) ForgetShown();
}

// The preview empty, showing neither an entry nor a file.
void TGameForm::ForgetShown() {
    // Clears the entry and the file together; ShowEntry and PreviewFile then set just one of them.
    // Resetting frame_ here is what makes every new picture start at its first frame, and keeps an
    // index from a longer sprite file from reaching DrawFrame for a shorter one.
    shown_entry_.reset();
    frame_ = 0;
    shown_file_.clear();
    shown_kind_ = GameFileKind::kOther;
    preview_name_label_->clear();
    scene_text_->clear();
    scene_text_->hide();
    // The picture view is the resting state; only a scene swaps it for the text.
    preview_view_->show();
    ClearPreview({});
}

void TGameForm::SaveLayout(QSettings& settings) const {
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kSplitterKey, splitter_->saveState());
    settings.setValue(kColumnsKey, tree_->header()->saveState());
}

// What was kept replaces the first show's fitting of columns and tree.
void TGameForm::RestoreLayout(const QSettings& settings) {
    if (settings.contains(kGeometryKey)) restoreGeometry(settings.value(kGeometryKey).toByteArray());
    // restoreState returns false for bytes it cannot use, so a damaged value counts like a missing
    // one.
    const bool splitter = settings.contains(kSplitterKey) && splitter_->restoreState(settings.value(kSplitterKey).toByteArray());
    const bool columns = settings.contains(kColumnsKey) && tree_->header()->restoreState(settings.value(kColumnsKey).toByteArray());
    // Both must have been restored. If only one was, the first show fits columns and splitter
    // afresh. The geometry plays no part in this, and after the first show the flag is already
    // set.
    if (splitter && columns) columns_fitted_ = true;
}

void TGameForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown many times; fitting again would undo the widths the user has set
    // since. It waits for the first show because the splitter's width is taken from the laid-out
    // window.
    if (columns_fitted_) return;
    columns_fitted_ = true;
    FitColumns();
    const int tree_width = TreeWidthForColumns();
    const int total = splitter_->width() - splitter_->handleWidth();
    // The preview gets what the tree leaves: of 900 with a handle of 5 and a tree of 518, 895 -
    // 518 = 377. The maximum with 0 covers a tree wider than the window; the splitter then still
    // keeps each side at its minimum, as neither can collapse.
    splitter_->setSizes({tree_width, std::max(0, total - tree_width)});
}

// Goes through the filter's proxy, so an entry that the filter hides is left unselected. The
// preview changes only through the currentChanged signal, so choosing the row that is already
// current reads nothing again.
void TGameForm::SelectEntry(std::size_t entry) {
    const QModelIndex index = filter_model_->mapFromSource(model_->IndexOfEntry(entry));
    if (index.isValid()) tree_->setCurrentIndex(index);
}

// Blanks the picture and puts text, a failure's reason or nothing, in the frame label. Playback
// stops first; a timer left running would call StepFrame and draw over the cleared picture.
// ShowPicture also passes through here and enables the buttons again afterwards.
void TGameForm::ClearPreview(const QString& text) {
    SetPlaying(false);
    preview_ = Raster();
    // The view is told after each change to preview_, here and in ShowFrame.
    preview_view_->PictureResized();
    frame_label_->setText(text);
    const bool frames = false;
    play_button_->setEnabled(frames);
    previous_frame_button_->setEnabled(frames);
    next_frame_button_->setEnabled(frames);
}

// A failure to read the entry is shown in the preview's label, not in a
// box: browsing goes on.
void TGameForm::ShowEntry(std::size_t entry) {
    ForgetShown();
    shown_entry_ = entry;
    const CatalogueEntry& shown = catalogue_->Entries()[entry];
    shown_kind_ = shown.kind;
    preview_name_label_->setText(FromWindows1252(shown.ShownName()));
    // The text or picture view is chosen before the result is checked, so a scene that cannot be
    // opened leaves an empty text view with the reason below it.
    Result<std::unique_ptr<Input>> opened = catalogue_->OpenEntry(entry);
    scene_text_->setVisible(shown.kind == GameFileKind::kScene);
    preview_view_->setVisible(shown.kind != GameFileKind::kScene);
    if (!opened) return ClearPreview(FromUtf8(opened.Reason()));
    const std::unique_ptr<Input> input = std::move(opened).Value();
    if (shown.kind == GameFileKind::kScene) {
        const std::vector<std::uint8_t> text = input->ReadAll();
        // As the player reads its texts: the game's bytes for Ä, Ö, Ü and ß as those letters.
        scene_text_->setPlainText(FromGameText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
        return;
    }
    ShowPicture(*input, shown.kind);
}

void TGameForm::PreviewFile(const QString& file_name, GameFileKind kind) {
    ForgetShown();
    // Done with signals on, so that the tree hears of it and repaints the rows that were selected.
    tree_->selectionModel()->clearSelection();
    {
        // Not the tree's current row any more: selecting it again shows it.
        const QSignalBlocker quiet(tree_->selectionModel());
        // Unblocked, currentChanged would arrive with an invalid index, whose data converts to 0,
        // and the handler would show entry 0 in place of the file.
        tree_->selectionModel()->clearCurrentIndex();
    }
    shown_file_ = file_name;
    shown_kind_ = kind;
    preview_name_label_->setText(file_name);
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(FileBytes(file_name));
    if (!opened) return ClearPreview(FromUtf8(opened.Reason()));
    ShowPicture(*opened.Value(), kind);
}

void TGameForm::ShowPicture(Input& input, GameFileKind kind) {
    // An empty string means success. DrawFrame takes no input, so stepping through the frames
    // later does not open the archive again.
    const std::string failure = entry_preview_.Read(input, kind);
    if (!failure.empty()) return ClearPreview(FromUtf8(failure));
    // A sprite file of a single frame has nothing to step to, so its controls stay disabled like
    // those of a plain picture.
    const bool frames = kind == GameFileKind::kSS && entry_preview_.FrameCount() > 1;
    // Disables the frame buttons, so it has to come before they are set.
    ClearPreview({});
    play_button_->setEnabled(frames);
    previous_frame_button_->setEnabled(frames);
    next_frame_button_->setEnabled(frames);
    ShowFrame();
}

void TGameForm::ShowFrame() {
    // A sprite file can be read without fault and still hold no frame; the check keeps DrawFrame
    // from being asked for frame 0 of none.
    if ((!shown_entry_ && shown_file_.isEmpty()) || entry_preview_.FrameCount() == 0) return ClearPreview("no frames");
    entry_preview_.DrawFrame(frame_, preview_);
    preview_view_->PictureResized();
    QString size = QString("%1 x %2").arg(preview_.Width()).arg(preview_.Height());
    // Frames count from 0 inside and from 1 in the label: frame_ 0 of 8 reads "Frame 1 of 8, 32 x
    // 48". A frame without pixels says "empty" in place of its size.
    if (shown_kind_ == GameFileKind::kSS)
        size = QString("Frame %1 of %2, %3").arg(frame_ + 1).arg(entry_preview_.FrameCount()).arg(preview_.Empty() ? "empty" : size);
    frame_label_->setText(size);
}

void TGameForm::StepFrame(int steps) {
    if (shown_kind_ != GameFileKind::kSS) return;
    const std::size_t count = entry_preview_.FrameCount();
    if (count == 0) return;
    // Signed, because frame_ is unsigned and a step back from 0 must become -1. The remainder
    // keeps that sign, so the next line adds the count: at frame 0 of 8, -1 % 8 is -1, and -1 + 8
    // gives 7. Forward from 7, 8 % 8 gives 0.
    const long long moved = (static_cast<long long>(frame_) + steps) % static_cast<long long>(count);
    frame_ = static_cast<std::size_t>(moved < 0 ? moved + static_cast<long long>(count) : moved);
    ShowFrame();
}

void TGameForm::SetPlaying(bool playing) {
    // Asked to play while the button is disabled, it stops instead, so the timer never starts
    // without frames to step through.
    if (playing && play_button_->isEnabled()) {
        playback_timer_->start();
    } else {
        playback_timer_->stop();
        playing = false;
    }
    // setChecked would otherwise emit toggled and call this method again.
    const QSignalBlocker quiet(play_button_);
    play_button_->setChecked(playing);
    play_button_->setText(playing ? "&Pause" : "&Play");
}

void TGameForm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drag that is accepted here is followed by a dropEvent. The form takes exactly one
    // local file; several files or a web address are left alone.
    if (urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void TGameForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    main_form_.OpenFile(urls.front().toLocalFile());
}

void TGameForm::OpenEntry(const QModelIndex& index) {
    const qlonglong entry = index.data(TCatalogueModel::kEntryRole).toLongLong();
    if (entry < 0 || catalogue_->Entries()[static_cast<std::size_t>(entry)].kind != GameFileKind::kScene) return;
    main_form_.OpenCatalogueScene(static_cast<std::size_t>(entry));
    // Raising puts the main window on top, activating gives it the keyboard; neither does the
    // other's work on its own.
    main_form_.raise();
    main_form_.activateWindow();
}

// selectedRows gives one index a row, so an entry appears once however many columns are selected.
// Archive and folder rows drop out and do not stand for their contents. The result is a list of
// numbers, which does not follow the selection if that changes while an export's dialogs are open.
std::vector<std::size_t> TGameForm::SelectedEntries() const {
    std::vector<std::size_t> entries;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) {
        const qlonglong entry = index.data(TCatalogueModel::kEntryRole).toLongLong();
        if (entry >= 0) entries.push_back(static_cast<std::size_t>(entry));
    }
    return entries;
}

void TGameForm::contextMenuEvent(QContextMenuEvent* event) {
    // No menu at all when only archives or folders are selected, since both commands would have
    // nothing to do.
    if (SelectedEntries().empty()) return;
    QMenu menu(this);
    menu.setObjectName("EntryMenu");
    menu.addAction("&Save as...", this, &TGameForm::ExportSelectedRaw);
    menu.addAction("Export &PNG...", this, &TGameForm::ExportSelectedPNG);
    menu.exec(event->globalPos());
}

void TGameForm::ExportSelectedRaw() {
    Guarded([this] { ExportRaw(); });
}

void TGameForm::ExportSelectedPNG() {
    Guarded([this] { ExportPNG(); });
}

// Each selected entry's bytes as stored, under a name the user chooses
// (its own name proposed); the file is replaced only once it is whole.
void TGameForm::ExportRaw() {
    for (std::size_t entry : SelectedEntries()) {
        const CatalogueEntry& chosen = catalogue_->Entries()[entry];
        QString file_name = FromWindows1252(ProposedExportName(chosen.stored_name, SceneOrigin::kArchive, ""));
        // The name was proposed with an empty extension, so the stored one is put back from the
        // last dot: A.B.TT adds ".TT", and a name without a dot adds nothing.
        const std::size_t dot = chosen.stored_name.find_last_of('.');
        if (dot != std::string::npos) file_name += FromWindows1252(chosen.stored_name.substr(dot));
        // Cancelling ends the export for the entries still to come, whereas one that cannot be
        // opened is reported and skipped.
        if (!dialogs_.RunFileDialog(this, kRawSaveDialog, file_name)) return;
        Result<std::unique_ptr<Input>> opened = catalogue_->OpenEntry(entry);
        if (!opened) {
            dialogs_.ShowError(this, FromUtf8(chosen.ShownName() + ": " + opened.Reason()));
            continue;
        }
        const std::unique_ptr<Input> input = std::move(opened).Value();
        // Read whole before the output is created, so a read that fails does not touch the file of
        // the chosen name.
        const std::vector<std::uint8_t> bytes = input->ReadAll();
        auto output = FileOutput::Create(FileBytes(file_name));
        output->Write(bytes);
        output->Close();
    }
}

// Each selected picture entry as `tharn export` writes it: the indexed PNG
// (TT), the grey PNG (COD) or one PNG per frame (SS), and the manifest that
// `tharn import` reads to give the entry back byte for byte. The user names
// the PNG; its folder takes the files, and its base name is the export's,
// so the manifest brings back a game file of that name.
void TGameForm::ExportPNG() {
    for (std::size_t entry : SelectedEntries()) {
        // Entries of other kinds are passed over without a message, so a mixed selection still
        // exports its pictures.
        const CatalogueEntry& chosen = catalogue_->Entries()[entry];
        if (chosen.kind != GameFileKind::kTT && chosen.kind != GameFileKind::kCOD && chosen.kind != GameFileKind::kSS)
            continue;
        QString file_name = FromWindows1252(ProposedExportName(chosen.stored_name, SceneOrigin::kArchive, ".png"));
        if (!dialogs_.RunFileDialog(this, kPNGSaveDialog, file_name)) return;
        Result<std::unique_ptr<Input>> opened = catalogue_->OpenEntry(entry);
        if (!opened) {
            dialogs_.ShowError(this, FromUtf8(chosen.ShownName() + ": " + opened.Reason()));
            continue;
        }
        const std::unique_ptr<Input> input = std::move(opened).Value();
        const QFileInfo png(file_name);
        ExportFolderAt folder(FileBytes(png.absolutePath()));
        const std::size_t dot = chosen.stored_name.find_last_of('.');
        const std::string extension = dot == std::string::npos ? std::string() : chosen.stored_name.substr(dot);
        // The export's name joins the user's base name with the stored extension: saving TREE.TT
        // as oak.old.png gives oak.old.TT, because completeBaseName cuts only at the last dot.
        const Result<ExportOutcome> exported = ExportGameFile(*input, FileBytes(png.completeBaseName()) + extension, folder);
        if (!exported) {
            // A refusal that names no file would not tell which entry it is about, so the entry's
            // name is put before the reason. The loop then goes on with the next entry.
            const Refusal& refusal = exported.Refused();
            dialogs_.ShowError(this, FromUtf8(refusal.file.empty() ? chosen.ShownName() + ": " + refusal.reason
                                                                   : refusal.Message()));
        }
    }
}

}  // namespace tharn
