// SPDX-License-Identifier: MIT
// TGameForm's mods: several shown over the game at once (ModStack), each
// opened on top of those shown, nothing written. The panel lists them, tells
// the selected one's entries and what the marked rows mean, and closes one
// or all. Where two or more change one entry, the row is drawn in another
// colour and its description (SharedEntryText) names them and gives
// `tharn mod check`'s words for the entry.
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <utility>

#include "mod/ModdedCatalogue.h"
#include "viewer/qt/CatalogueModel.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/GuardedHandler.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ModListModel.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn {

namespace {

// Lays a stack of mods over the catalogue and keeps the window in step with it. OpenMod leads
// through ReadMod, which adds to mods_, and the CloseMod and CloseAllMods methods take from it;
// each successful change ends in ModsChanged, which writes the resulting catalogue into the shared
// object and refreshes caption, panel and tree. Between these calls mods_ is either unset or holds
// at least one mod, and the fallbacks to the last mod rely on that.
const FileDialogSetup kModOpenDialog{"ModOpenDialog", FileDialogMode::Open, "thmod",
                                     {"Mod package (*.thmod)", "All files (*)"}};
const char* const kModLegendText = "Bold rows: entries the mod changes";
const char* const kSharedLegendText = "Coloured rows: entries two or more mods change; the last opened is shown";
const char* const kModdedByText = " - modded by ";
constexpr int kModListHeight = 64;
constexpr int kModEntriesHeight = 96;

std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }

}  // namespace

// Everything is a child of the panel, so hiding the panel hides it all. It starts hidden, and
// ShowModPanel shows it while there are mods.
QWidget* TGameForm::CreateModPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("ModPanel");
    mod_list_model_ = new TModListModel(panel);
    mod_list_ = new QListView(panel);
    mod_list_->setObjectName("ModList");
    // Gives the view the selection model that the last connection below listens to, so it has to
    // come before that.
    mod_list_->setModel(mod_list_model_);
    mod_list_->setMaximumHeight(kModListHeight);
    mod_list_->setAccessibleName("Mods");
    mod_list_->setAccessibleDescription("The mods shown over the game, in the order they were opened.");
    mod_label_ = new QLabel(panel);
    mod_label_->setObjectName("ModLabel");
    mod_label_->setTextFormat(Qt::PlainText);
    mod_label_->setWordWrap(true);
    auto* legend = new QLabel(kModLegendText, panel);
    legend->setObjectName("ModLegendLabel");
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);  // as the rows it explains
    shared_legend_ = new QLabel(kSharedLegendText, panel);
    shared_legend_->setObjectName("SharedLegendLabel");
    shared_legend_->setWordWrap(true);
    shared_legend_->setFont(bold);
    QPalette colours = shared_legend_->palette();
    // Takes the colour from the tree's model, so the legend cannot drift from the rows it
    // explains.
    colours.setColor(QPalette::WindowText, TCatalogueModel::SharedColour());
    shared_legend_->setPalette(colours);
    mod_entries_ = new QPlainTextEdit(panel);
    mod_entries_->setObjectName("ModEntriesView");
    mod_entries_->setReadOnly(true);
    mod_entries_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mod_entries_->setMaximumHeight(kModEntriesHeight);
    mod_entries_->setAccessibleName("Entries of the mod");
    close_mod_button_ = new QPushButton("&Close mod", panel);
    close_mod_button_->setObjectName("CloseModButton");
    close_mod_button_->setAccessibleDescription("Takes the selected mod off the game.");
    close_all_mods_button_ = new QPushButton("Close a&ll mods", panel);
    close_all_mods_button_->setObjectName("CloseAllModsButton");
    close_all_mods_button_->setAccessibleDescription("Shows the game as its archives hold it.");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(close_mod_button_);
    buttons->addWidget(close_all_mods_button_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mod_list_);
    layout->addWidget(mod_label_);
    layout->addWidget(legend);
    layout->addWidget(shared_legend_);
    layout->addWidget(mod_entries_);
    layout->addLayout(buttons);
    panel->hide();
    connect(close_mod_button_, &QPushButton::clicked, this, [this] { RunGuarded(dialogs_, this, [this] { CloseMod(); }); });
    connect(close_all_mods_button_, &QPushButton::clicked, this,
            [this] { RunGuarded(dialogs_, this, [this] { CloseAllMods(); }); });
    // The view keeps its selection model through the model's resets.
    connect(mod_list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowModEntries(); });
    return panel;
}

void TGameForm::OpenModClick() {
    // A copy for the dialog to change; last_mod_file_ itself moves on only in ReadMod, once a mod
    // has been accepted.
    QString file_name = last_mod_file_;
    if (dialogs_.RunFileDialog(this, kModOpenDialog, file_name)) OpenMod(file_name);
}

void TGameForm::OpenMod(const QString& mod_file) {
    RunGuarded(dialogs_, this, [this, &mod_file] { ReadMod(mod_file); });
}

void TGameForm::ReadMod(const QString& mod_file) {
    Result<LoadedMod> mod = ReadModFile(FileBytes(mod_file));
    if (!mod) return dialogs_.ShowError(this, mod_file + ": " + FromUtf8(mod.Reason()));
    const bool first = !mods_;
    // The stack starts from the catalogue as it is. As no mod is shown at this point, that is the
    // plain game, which Game() later gives back when the last mod is closed.
    if (first) mods_.emplace(*catalogue_);
    const std::vector<Refusal> problems = mods_->Add(std::move(mod).Value());
    if (!problems.empty()) {
        // A stack made just for this refused mod is dropped again, or mods_ would be set with no
        // mod in it. Mods opened earlier stay as they are.
        if (first) mods_.reset();
        QStringList lines;
        for (const Refusal& problem : problems) lines << FromUtf8(problem.Message());
        return dialogs_.ShowError(this, lines.join("\n"));
    }
    last_mod_file_ = mod_file;
    main_form_.NoteRecentFile(RecentKind::kMod, mod_file);
    ModsChanged();
    mod_list_->setCurrentIndex(mod_list_model_->index(mod_list_model_->rowCount() - 1));
}

// Decodes the paths with the inverse of FileBytes. Without mods the list is empty.
QStringList TGameForm::ModFiles() const {
    QStringList files;
    if (mods_)
        for (const LoadedMod& mod : mods_->Mods()) files << QFile::decodeName(QByteArray::fromStdString(mod.path));
    return files;
}

void TGameForm::CloseMod() {
    if (!mods_) return;
    const QModelIndex current = mod_list_->currentIndex();
    // With three mods and none selected this closes number 2, the last opened. The subtraction
    // cannot wrap, as a set mods_ holds at least one mod.
    CloseMod(current.isValid() ? static_cast<std::size_t>(current.row()) : mods_->Mods().size() - 1);
}

// The index counts in the order of opening and is passed on unchecked, so it must be below the
// number of mods shown.
void TGameForm::CloseMod(std::size_t index) {
    if (!mods_) return;
    mods_->Remove(index);
    ModsChanged();
}

void TGameForm::CloseAllMods() {
    if (!mods_) return;
    mods_->Clear();
    ModsChanged();
}

// In place: the main window shares the catalogue, so its scenes and
// backgrounds read the mods' bytes too.
void TGameForm::ModsChanged() {
    // Closing the last mod leaves an empty stack. The plain game is copied out of it before it is
    // dropped, because the stack holds the catalogue to go back to.
    if (mods_ && mods_->Empty()) {
        *catalogue_ = mods_->Game();
        mods_.reset();
    }
    std::map<std::size_t, QString> shared;
    if (mods_) {
        *catalogue_ = mods_->Shown();
        for (std::size_t entry : mods_->SharedEntries()) shared.emplace(entry, FromUtf8(SharedEntryText(*mods_, entry)));
        // The plain caption is kept only once; otherwise a second mod would add to a caption that
        // already names the first. "Game" becomes "Game - modded by a.thmod", then "Game - modded
        // by a.thmod, b.thmod".
        if (unmodded_title_.isEmpty()) unmodded_title_ = windowTitle();
        setWindowTitle(unmodded_title_ + kModdedByText + ModFiles().join(", "));
    } else if (!unmodded_title_.isEmpty()) {
        setWindowTitle(unmodded_title_);
        unmodded_title_.clear();
    }
    // Handed over before CatalogueReplaced resets the tree, so that the rows are drawn anew with
    // the marks that fit the new stack.
    model_->SetSharedEntries(std::move(shared));
    ShowModPanel();
    CatalogueReplaced();
}

void TGameForm::ShowModPanel() {
    // The list model gets a pointer to the stack inside mods_, or null once there is none.
    mod_list_model_->StackChanged(mods_ ? &*mods_ : nullptr);
    mod_panel_->setVisible(mods_.has_value());
    if (!mods_) return;
    mod_list_->setCurrentIndex(mod_list_model_->index(mod_list_model_->rowCount() - 1));
    shared_legend_->setVisible(!mods_->SharedEntries().empty());
    // Called outright, so the text is filled in whether or not setting the current row emitted a
    // change.
    ShowModEntries();
}

// The selected mod's entries, each that another mod shown also changes
// followed by whose they are.
void TGameForm::ShowModEntries() {
    // The list's currentChanged signal leads here too, and may come when no stack is left to
    // describe.
    if (!mods_) return;
    const QModelIndex current = mod_list_->currentIndex();
    const std::size_t shown = current.isValid() ? static_cast<std::size_t>(current.row()) : mods_->Mods().size() - 1;
    const LoadedMod& mod = mods_->Mods()[shown];
    mod_label_->setText("Mod: " + ModAbout(mod.package));
    QStringList lines;
    for (const ModEntry& changed : mod.package.entries) {
        QString line = FromUtf8(changed.archive + ":" + changed.name);
        // Looked up in the plain game, whose entry numbers ModsOf takes. An entry that is not
        // found is still listed, just without the note on other mods.
        const Result<std::size_t> entry = FindModdedEntry(mods_->Game(), changed);
        if (entry) {
            QStringList others;
            // ModsOf includes the mod being described, so it is left out: if mods 0 and 2 change
            // the entry and 2 is selected, only mod 0 is named.
            for (std::size_t other : mods_->ModsOf(entry.Value()))
                if (other != shown) others << FromUtf8(mods_->Mods()[other].path);
            if (!others.isEmpty()) line += "  (also changed by " + others.join(", ") + ")";
        }
        lines << line;
    }
    mod_entries_->setPlainText(lines.join('\n'));
}

}  // namespace tharn
