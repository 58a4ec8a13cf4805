// SPDX-License-Identifier: MIT
// TMainForm's editing: the edit mode and its actions, the pointer over the
// picture handed to the editor, the property dialogs, saving and the
// question before unsaved changes are lost.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QUndoStack>
#include <algorithm>

#include "render/SceneMessages.h"
#include "render/SelectionOverlay.h"
#include "scene/DEFExport.h"
#include "viewer/PropertySheet.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/PictureView.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/SceneEditor.h"

namespace tharn {

namespace {

// Turns the user's edits into undo steps and redraws the picture after them. Mouse presses, action
// keys and accepted property sheets go to the scene editor, whose signals come back to SceneEdited
// and ShowEditedPicture, which redraw the picture from the current scene and put the editor's
// marks on top. The editor's undo stack is the one measure of unsaved changes: the caption, the
// save steps and the question before a scene is set aside follow its clean state. A drag has to be
// released before the stack is moved, saved or judged, so that it counts as a step.
const char* const kUnsavedMark = " *";
const char* const kUnsavedQuestion = "The scene has changes that are not saved. Save them first?";

// The path as bytes in the encoding Qt uses for file names, which is what the save opens. Texts
// shown to the user take toStdString's UTF-8 instead.
std::string FileBytes(const QString& file_name) { return QFile::encodeName(file_name).toStdString(); }

}  // namespace

// Needs editor_ to exist, because the signals are connected to it and to its undo stack at the
// end.
void TMainForm::CreateEditActions() {
    auto action = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                         std::function<void()> body) { return AddAction(name, text, keys, std::move(body)); };
    edit_mode_action_ = action("EditModeAction", "&Edit scene", {QKeySequence(Qt::Key_E)},
                               [this] { SetEditMode(!edit_mode_); });
    edit_mode_action_->setCheckable(true);
    // A drag under way ends as its own step before the stack moves.
    undo_action_ = action("UndoAction", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] {
        editor_->Release();
        editor_->UndoStack().undo();
    });
    redo_action_ = action("RedoAction", "&Redo",
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, [this] {
                              editor_->Release();
                              editor_->UndoStack().redo();
                          });
    save_action_ = action("SaveAction", "&Save scene", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SaveScene(); });
    save_as_action_ = action("SaveAsAction", "Save scene &as...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                             [this] { SaveSceneAs(); });
    properties_action_ = action("PropertiesAction", "Hotspot &properties...",
                                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                [this] { EditHotspotProperties(); });
    scene_fields_action_ = action("SceneFieldsAction", "Scene &fields...", {}, [this] { EditSceneFields(); });
    depths_action_ = action("DepthsAction", "&Depths...", {}, [this] { EditDepths(); });
    insert_action_ = action("InsertAction", "&Insert", {QKeySequence(Qt::Key_Insert)}, [this] {
        // Inserts at the pointer's last place over the picture, or at 0,0 while the pointer has
        // not been there yet.
        editor_->InsertAt(pointer_known_ ? pointer_x_ : 0, pointer_known_ ? pointer_y_ : 0);
    });
    delete_action_ = action("DeleteAction", "De&lete", {QKeySequence(Qt::Key_Delete)}, [this] { editor_->DeleteSelection(); });
    clear_selection_action_ = action("ClearSelectionAction", "Clear selection", {QKeySequence(Qt::Key_Escape)},
                                     [this] { editor_->ClearSelection(); });
    // One arrow key's action: its object name, its menu text, its key and the direction of a
    // single step.
    struct Nudge {
        const char* name;
        const char* text;
        Qt::Key key;
        std::int32_t dx, dy;
    };
    const Nudge nudges[] = {{"MoveLeftAction", "Move left", Qt::Key_Left, -1, 0},
                            {"MoveRightAction", "Move right", Qt::Key_Right, 1, 0},
                            {"MoveUpAction", "Move up", Qt::Key_Up, 0, -1},
                            {"MoveDownAction", "Move down", Qt::Key_Down, 0, 1}};
    constexpr std::int32_t kFarStep = 10;
    for (const Nudge& nudge : nudges) {
        // nudge is captured by value, since the loop variable is gone by the time the key is
        // pressed.
        nudge_actions_.append(action(nudge.name, nudge.text, {QKeySequence(nudge.key)},
                                     [this, nudge] { NudgeSelection(nudge.dx, nudge.dy); }));
        // The joined name is a temporary that ends with this statement, so AddAction must not keep
        // the pointer. With Shift the step is multiplied: left is -1 * 10 = -10.
        nudge_actions_.append(action((std::string(nudge.name) + "Far").c_str(), QString(nudge.text) + " by 10",
                                     {QKeySequence(Qt::SHIFT | nudge.key)},
                                     [this, nudge] { NudgeSelection(nudge.dx * kFarStep, nudge.dy * kFarStep); }));
    }
    // Runs after the loop, because the count includes the nudge actions: 6 + 8 = 14 entries from
    // index 1, properties to the last arrow key. Index 0, the mode switch, and the undo, redo and
    // save actions behind them stay enabled, as they work in either mode.
    for (QAction* edit_only : EditActions().mid(1, 6 + nudge_actions_.size())) edit_only->setEnabled(false);

    // The slots run guarded because an exception must not travel back through Qt's signal
    // delivery.
    connect(editor_, &TSceneEditor::SceneChanged, this, [this] { Guarded([this] { SceneEdited(); }); });
    connect(editor_, &TSceneEditor::SelectionChanged, this, [this] { Guarded([this] { ShowEditedPicture(); }); });
    // Comes whenever the stack leaves or reaches its saved state, by undo and redo too, so the
    // unsaved mark goes away when the user undoes back to the save.
    connect(&editor_->UndoStack(), &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });
}

// Where the pointer has not been over the picture, the status has nothing
// to follow: it then shows the moved values, as during a drag.
void TMainForm::NudgeSelection(std::int32_t dx, std::int32_t dy) {
    editor_->Nudge(dx, dy);
    if (pointer_known_) return;
    if (const std::string values = editor_->SelectionStatus(); !values.empty()) ShowStatus(FromUtf8(values));
}

// The order matters beyond the menu: CreateEditActions and SetEditMode pick the edit-only actions
// by position. A new edit-only action placed among the first ones changes the 6 in both.
QList<QAction*> TMainForm::EditActions() const {
    QList<QAction*> actions{edit_mode_action_, properties_action_, scene_fields_action_, depths_action_,
                            insert_action_,    delete_action_,     clear_selection_action_};
    actions.append(nudge_actions_);
    actions.append({undo_action_, redo_action_, save_action_, save_as_action_});
    return actions;
}

void TMainForm::ImageMousePress(std::int32_t x, std::int32_t y) {
    Guarded([this, x, y] {
        if (!edit_mode_) return;
        setFocus(Qt::MouseFocusReason);  // the keys then go to the edit, not to a check box
        // The switches are read before the press, so that the editor is told of rails and feet as
        // the check boxes stand now.
        ReadSwitches();
        editor_->Press(x, y, {picture_.Switches().draw_rails, picture_.Switches().draw_feet});
        ShowEditedPicture();
    });
}

void TMainForm::ImageMouseRelease(std::int32_t, std::int32_t) {
    Guarded([this] {
        if (edit_mode_) editor_->Release();
    });
}

void TMainForm::ImageDoubleClick(std::int32_t, std::int32_t) {
    Guarded([this] {
        if (edit_mode_) EditHotspotProperties();
    });
}

void TMainForm::EditSceneCheckBoxClick() {
    Guarded([this] { SetEditMode(edit_scene_check_box_->isChecked()); });
}

void TMainForm::SetEditMode(bool on) {
    // The nested call finds the box already right and does the whole change; this outer call then
    // returns at the next line, as edit_mode_ equals on.
    if (edit_scene_check_box_->isChecked() != on) edit_scene_check_box_->setChecked(on);  // comes back here
    if (edit_mode_ == on) return;
    edit_mode_ = on;
    edit_mode_action_->setChecked(on);
    // Ends a drag still under way when the mode goes off, since ImageMouseRelease ignores the
    // button once edit_mode_ is false.
    editor_->Release();
    // Properties to the arrow keys: the actions that only edit mode has.
    for (QAction* edit_only : EditActions().mid(1, 6 + nudge_actions_.size())) edit_only->setEnabled(on);
    ShowEditedPicture();
}

// A scene changed and then undone back to its saved state counts as unchanged.
bool TMainForm::HasUnsavedChanges() const { return !editor_->UndoStack().isClean(); }

// Draws straight into the shown picture, so the callers redraw that picture first; otherwise marks
// from an earlier selection would remain. The selection comes last, over the rail points and feet.
// A hotspot whose feet_x is -1 gets no feet drawn.
void TMainForm::DrawEditMarks() {
    if (!edit_mode_) return;
    const TDEF& def = state_.CurrentDEF;
    Raster& picture = picture_.Picture();
    if (picture_.Switches().draw_rails) DrawRailPoints(picture, def);
    const SceneSelection& selection = editor_->Selection();
    // The selected hotspot's feet are shown even where feet are not drawn,
    // so that they can be grabbed.
    if (selection.IsHotspot() && selection.index < def.hotspots.size() && !picture_.Switches().draw_feet &&
        def.hotspots[selection.index].feet_x != -1)
        picture_.DrawFeetPosition(static_cast<std::int32_t>(selection.index), Highlight::Normal);
    DrawSelection(picture, def, selection);
}

void TMainForm::SceneEdited() {
    if (show_def_check_box_->isChecked()) ShowDEFContent();
    ShowEditedPicture();
}

// The shown picture holds the marks in edit mode. It is therefore redrawn without them and copied,
// and only then are the marks put back for the window; the copy must be taken before
// DrawEditMarks.
Raster TMainForm::ExportedPicture() {
    if (!edit_mode_) return picture_.Picture();
    if (pointer_known_) (void)picture_.PointerPass(pointer_x_, pointer_y_);
    else picture_.RedrawImage();
    Raster exported = picture_.Picture();
    DrawEditMarks();
    return exported;
}

// As a pointer move would show it: the pointer pass where the pointer was,
// the marks over it; while dragging, the status shows the dragged values.
void TMainForm::ShowEditedPicture() {
    ReadSwitches();
    if (pointer_known_) {
        const std::string status = picture_.PointerPass(pointer_x_, pointer_y_);
        // The two texts differ in encoding: the editor's drag values are UTF-8, the pointer pass
        // gives Windows-1252.
        ShowStatus(editor_->Dragging() ? FromUtf8(editor_->DragStatus()) : FromWindows1252(status));
    } else {
        picture_.RedrawImage();
    }
    DrawEditMarks();
    image_->update();
}

void TMainForm::UpdateCaption() {
    setWindowTitle(HasUnsavedChanges() ? caption_ + kUnsavedMark : caption_);
}

// The release comes first, so that a drag in progress is counted among the changes. After Save the
// answer is the save's own result: a failed write or a cancelled name dialog keeps the scene open.
bool TMainForm::MaySetSceneAside() {
    editor_->Release();
    if (!HasUnsavedChanges()) return true;
    switch (dialogs_.AskUnsavedChanges(this, kUnsavedQuestion)) {
        case UnsavedChoice::kSave: return SaveScene();
        case UnsavedChoice::kDiscard: DiscardChanges(); return true;
        case UnsavedChoice::kCancel: break;
    }
    return false;
}

// Takes the scene back to its last saved state, so that whatever comes
// next (even an open that fails and leaves the model) never shows, or
// saves, changes the user threw away.
void TMainForm::DiscardChanges() {
    QUndoStack& stack = editor_->UndoStack();
    // setIndex undoes or redoes the steps between: saved at index 3 and now at 5, it undoes two;
    // now at 1, it redoes two.
    if (stack.cleanIndex() >= 0) stack.setIndex(stack.cleanIndex());
}

bool TMainForm::SaveScene() {
    editor_->Release();
    // Only a scene that came from a file of its own can be written back in place; an archive entry
    // or a scene without a name goes through the name dialog.
    if (scene_origin_ != SceneOrigin::kFolder || scene_name_.isEmpty()) return SaveSceneAs();
    if (!SaveDEF(FileBytes(scene_name_), state_.CurrentDEF, state_.DEFText)) {
        ShowError(FillIn(kCouldNotWriteText, scene_name_.toStdString()));
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the changes marked as
    // unsaved.
    editor_->UndoStack().setClean();
    // Takes the file's new size and time as known, so that the live reload does not answer this
    // save.
    NoteOwnWrite();
    if (show_def_check_box_->isChecked()) ShowDEFContent();
    return true;
}

bool TMainForm::SaveSceneAs() {
    editor_->Release();
    // On false nothing is adopted: the scene keeps its name and origin, and Ctrl+S still goes to
    // the old place.
    if (!ExportDEFFile()) return false;
    AdoptSavedFile(def_save_name_);
    return true;
}

// The scene is now the file it was saved as: the caption names it, Ctrl+S
// and F5 use it, Page Down steps through its folder.
void TMainForm::AdoptSavedFile(const QString& file_name) {
    scene_name_ = file_name;
    scene_origin_ = SceneOrigin::kFolder;
    // Gives up only the scene's hold on the game it came from; catalogue_ is untouched, so an open
    // game stays open.
    scene_catalogue_.reset();
    def_open_name_ = file_name;
    SetCaptionName(ShortenedFileName(file_name));
    WatchOpenFiles();
}

// Shows the sheet until it is cancelled or read accepts it. The same sheet object is shown again
// after a refusal, with the focus on the field that the reason points to. Values equal to current
// are not applied, so pressing OK without a change adds no undo step.
template <typename Value, typename Read, typename Apply>
void TMainForm::RunSheet(PropertySheet sheet, Read read, const Value& current, Apply apply) {
    while (dialogs_.RunPropertyDialog(this, sheet)) {
        const Result<Value> value = read(sheet);
        if (!value) {
            ShowError(value.Reason());
            sheet.focus_key = RefusedField(sheet, value.Reason());
            continue;
        }
        if (!(value.Value() == current)) apply(value.Value());
        return;
    }
}

void TMainForm::EditHotspotProperties() {
    const SceneSelection selection = editor_->Selection();
    if (!selection.IsHotspot() || selection.index >= state_.CurrentDEF.hotspots.size()) return;
    // A copy, not a reference: it is what the accepted values are compared with, and the scene may
    // change when they are pushed.
    const THotspot current = state_.CurrentDEF.hotspots[selection.index];
    RunSheet(HotspotSheet(current), HotspotFromSheet, current, [this, selection](const THotspot& changed) {
        editor_->Push(HotspotReplacement{selection.index, changed}, "Hotspot properties", selection);
    });
}

void TMainForm::EditSceneFields() {
    const SceneFields current = FieldsOf(state_.CurrentDEF);
    RunSheet(SceneFieldsSheet(current), SceneFieldsFromSheet, current, [this](const SceneFields& changed) {
        // The selection is read when the change is pushed, after the dialog has closed.
        editor_->Push(SceneFieldsReplacement{changed}, "Scene fields", editor_->Selection());
    });
}

void TMainForm::EditDepths() {
    const TDepths current = state_.CurrentDEF.depths;
    RunSheet(DepthsSheet(current), DepthsFromSheet, current, [this](const TDepths& changed) {
        editor_->Push(DepthsReplacement{changed}, "Depths", editor_->Selection());
    });
}


}  // namespace tharn
