// SPDX-License-Identifier: MIT
// TMainForm's menu bar: File, Edit, View and Help over the window's own
// actions, so that each key keeps one action and works once, whichever way
// it is reached. The described buttons and check boxes stay; the menus'
// switches follow them both ways.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "viewer/HelpTexts.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn {

namespace {

// "Move hotspot" as a menu names its undo: "Undo move hotspot".
QString StepText(const char* verb, const QString& step) {
    // An empty step means the stack has nothing to undo or redo, so the menu falls back to the
    // bare verb.
    if (step.isEmpty()) return verb;
    // Only the first letter is lowered and the rest of the step is kept. "&Undo" with "Move
    // hotspot" gives "&Undo move hotspot", so the mnemonic of the verb survives each change of
    // text.
    return QString(verb) + ' ' + step.left(1).toLower() + step.mid(1);
}

}  // namespace

// A menu switch that is the check box, seen from the menu.
QAction* TMainForm::AddToggle(const char* name, const QString& text, QCheckBox* box) {
    auto* toggle = new QAction(text, this);
    toggle->setObjectName(name);
    toggle->setCheckable(true);
    // The state is copied before the connections exist, so building the menu never writes back to
    // the check box.
    toggle->setChecked(box->isChecked());
    // The two connections form a ring that ends by itself: setChecked with the state already held
    // emits no toggled. A click in the menu sets the box, the box sets the action to the same
    // state, and nothing further happens.
    connect(toggle, &QAction::toggled, box, &QCheckBox::setChecked);
    connect(box, &QCheckBox::toggled, toggle, &QAction::setChecked);
    return toggle;
}

// Works on what the form already holds: the shared actions, the drawing check boxes and editor_
// are used without a null check and must exist before this runs. It must also come before
// UseSettings, which rebuilds the recent menus made here.
void TMainForm::CreateMenus() {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName("MenuBar");
    // Inside the window on every desktop, so that the client area below it
    // keeps its described size.
    menu_bar_->setNativeMenuBar(false);

    // game_form_ is looked up when the action is triggered, not now, so the form may be created
    // after the menus.
    open_mod_action_ = AddAction("OpenModAction", "Open &mod...", {}, [this] {
        if (game_form_ != nullptr) game_form_->OpenModClick();
    });
    open_mod_action_->setEnabled(false);  // with a game open
    show_game_action_->setEnabled(false);
    QAction* export_def = AddAction("ExportDEFAction", "&Export DEF...", {}, [this] { ExportDEFFile(); });
    QAction* export_bmp = AddAction("ExportBMPAction", "Export &BMP...", {}, [this] { ExportBMPButtonClick(); });
    QAction* export_png = AddAction("ExportPNGAction", "Export &PNG...", {}, [this] { ExportPNGClick(); });
    close_action_->setText("&Quit");

    file_menu_ = menu_bar_->addMenu("&File");
    file_menu_->setObjectName("FileMenu");
    file_menu_->addActions({open_scene_action_, open_game_action_, open_mod_action_});
    file_menu_->addSeparator();
    file_menu_->addActions({save_action_, save_as_action_, export_def, export_bmp, export_png});
    file_menu_->addSeparator();
    file_menu_->addActions({next_scene_action_, previous_scene_action_, reopen_action_});
    file_menu_->addSeparator();
    // The three submenus are kept in members because RecentMenu finds them there by kind whenever
    // a list changes.
    recent_scenes_menu_ = file_menu_->addMenu("Recent &scenes");
    recent_scenes_menu_->setObjectName("RecentScenesMenu");
    recent_games_menu_ = file_menu_->addMenu("Recent &games");
    recent_games_menu_->setObjectName("RecentGamesMenu");
    recent_mods_menu_ = file_menu_->addMenu("Recent m&ods");
    recent_mods_menu_->setObjectName("RecentModsMenu");
    // Runs only after all three submenus exist, since RebuildRecentMenu clears its menu without a
    // null check. While settings_ is null the lists are empty and the submenus come out disabled.
    for (RecentKind kind : {RecentKind::kScene, RecentKind::kGame, RecentKind::kMod}) RebuildRecentMenu(kind);
    file_menu_->addSeparator();
    file_menu_->addAction(close_action_);

    QMenu* edit = menu_bar_->addMenu("&Edit");
    edit->setObjectName("EditMenu");
    edit->addActions({undo_action_, redo_action_});
    edit->addSeparator();
    edit->addAction(edit_mode_action_);
    edit->addSeparator();
    edit->addActions({properties_action_, scene_fields_action_, depths_action_, insert_action_, delete_action_});
    // The stack emits this text again after a push, an undo, a redo or a clear. Passing this as
    // context ends the connection with the form.
    connect(&editor_->UndoStack(), &QUndoStack::undoTextChanged, this,
            [this](const QString& step) { undo_action_->setText(StepText("&Undo", step)); });
    connect(&editor_->UndoStack(), &QUndoStack::redoTextChanged, this,
            [this](const QString& step) { redo_action_->setText(StepText("&Redo", step)); });

    QMenu* view = menu_bar_->addMenu("&View");
    view->setObjectName("ViewMenu");
    // These four and the three active ones below are the boxes DrawingCheckBoxes lists. When
    // UseSettings restores a box, its switch here follows through AddToggle.
    view->addActions({AddToggle("DrawRailsAction", "Draw all &rails", draw_rails_check_box_),
                      AddToggle("DrawFacingsAction", "Draw all &facings", draw_facings_check_box_),
                      AddToggle("DrawHotspotsAction", "Draw all &hotspots", draw_hotspots_check_box_),
                      AddToggle("DrawFeetAction", "Draw all feet &positions", draw_feet_check_box_)});
    view->addSeparator();
    // The mnemonics sit on a, o and i because f, h and p are taken by the entries above in the
    // same menu.
    view->addActions({AddToggle("DrawActiveFacingsAction", "Draw active f&acings", draw_active_facings_check_box_),
                      AddToggle("DrawActiveHotspotsAction", "Draw active h&otspots", draw_active_hotspots_check_box_),
                      AddToggle("DrawActiveFeetAction", "Draw active feet pos&itions", draw_active_feet_check_box_)});
    view->addSeparator();
    view->addActions({zoom_in_action_, zoom_out_action_, actual_size_action_});
    view->addSeparator();
    // The DEF switch follows its box like the others, but that box is not in DrawingCheckBoxes, so
    // SaveSettings does not store it.
    view->addActions({AddToggle("ShowDEFAction", "Show &DEF content", show_def_check_box_), show_game_action_});

    QMenu* help = menu_bar_->addMenu("&Help");
    help->setObjectName("HelpMenu");
    help->addAction(AddAction("KeysAction", "&Keys", {QKeySequence(Qt::Key_F1)},
                              [this] { dialogs_.ShowInformation(this, "ScenePeek keys", kViewerKeysText); }));
    help->addAction(AddAction("AboutAction", "&About ScenePeek", {},
                              [this] { dialogs_.ShowInformation(this, "About ScenePeek", kViewerAboutText); }));
}

}  // namespace tharn
