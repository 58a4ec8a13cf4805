// SPDX-License-Identifier: MIT
#include "viewer/qt/SceneEditor.h"

#include "render/SceneHitTest.h"
#include "viewer/qt/SceneEditCommand.h"

namespace tharn {

namespace {

// The size of a hotspot that Insert adds.
constexpr std::int32_t kNewHotspotSize = 32;

// Names the undo step of a drag. For a hotspot the handle decides: the body moves it, any other
// handle resizes it.
QString DragText(const EditGrab& grab) {
    switch (grab.kind) {
        case EditGrab::Kind::kFeet: return "Move feet";
        case EditGrab::Kind::kRailPoint: return "Move rail point";
        case EditGrab::Kind::kHotspot: return grab.handle == HotspotHandle::kBody ? "Move hotspot" : "Resize hotspot";
        case EditGrab::Kind::kNothing: break;
    }
    return {};
}

}  // namespace

TSceneEditor::TSceneEditor(TDEF& def, QObject* parent) : QObject(parent), def_(def) {}

std::string TSceneEditor::DragStatus() const { return drag_ ? EditStatus(def_, drag_->Grab()) : std::string(); }

std::string TSceneEditor::SelectionStatus() const {
    EditGrab grab;
    if (selection_.IsHotspot()) grab.kind = EditGrab::Kind::kHotspot;
    else if (selection_.IsRailPoint()) grab.kind = EditGrab::Kind::kRailPoint;
    else return {};
    // Only kind and index are filled in; the grab is a carrier that lets EditStatus describe a
    // selection as it describes a drag.
    grab.index = selection_.index;
    return EditStatus(def_, grab);
}

// An open drag is dropped without applying drag_undo_, so the scene stays as it is. The undo steps
// go too, because their edits address objects by index in the scene they were made for.
void TSceneEditor::Reset() {
    drag_.reset();
    drag_undo_.reset();
    drag_edit_.reset();
    selection_ = {};
    undo_stack_.clear();
    undo_stack_.setClean();
}

void TSceneEditor::Select(const SceneSelection& selection) {
    if (selection == selection_) return;
    selection_ = selection;
    emit SelectionChanged();
}

// Called back by a command after it is applied. It sets the selection directly and emits
// SceneChanged alone, not SelectionChanged.
void TSceneEditor::Applied(const SceneSelection& selection) {
    selection_ = selection;
    emit SceneChanged();
}

void TSceneEditor::Push(const SceneEdit& edit, const QString& text, const SceneSelection& after) {
    // QUndoStack::push runs the command's redo at once, so the edit must not be in the scene yet
    // when Push is called.
    undo_stack_.push(new TSceneEditCommand(def_, edit, text, selection_, after,
                                           [this](const SceneSelection& shown) { Applied(shown); }));
}

void TSceneEditor::Press(std::int32_t x, std::int32_t y, GrabScope scope) {
    Release();  // a press while a drag is open (a second button) ends it first
    const EditGrab grab = GrabAt(def_, selection_, scope, x, y);
    press_x_ = x;
    press_y_ = y;
    // A press on nothing clears the selection and opens no drag.
    Select(SelectionOf(grab));
    if (grab.kind == EditGrab::Kind::kNothing) return;
    drag_.emplace(def_, grab, x, y);
}

void TSceneEditor::Move(std::int32_t x, std::int32_t y) {
    if (!drag_) return;
    const SceneEdit edit = drag_->EditTo(x, y);
    // Until the drag counts as moved nothing is written, so a plain click leaves no undo step.
    if (!drag_->Moved()) return;
    // The first move keeps what the object was; each later one replaces
    // the object again, so the model always shows the drag's place.
    const SceneEdit undo = ApplyEdit(def_, edit);
    // Feet dragged from x 10 over 12 to 15 keep the undo for 10, while drag_edit_ ends as the edit
    // to 15.
    if (!drag_undo_) drag_undo_ = undo;
    drag_edit_ = edit;
    emit SceneChanged();
}

void TSceneEditor::Release() {
    if (!drag_) return;
    const EditDrag drag = *drag_;
    // Closed before Push, so that whoever hears SceneChanged finds no drag in DragStatus.
    drag_.reset();
    if (drag_undo_ && drag_edit_) {
        // Back to the state at the press, then forward as one step.
        ApplyEdit(def_, *drag_undo_);
        const SceneEdit edit = *drag_edit_;
        drag_undo_.reset();
        drag_edit_.reset();
        Push(edit, DragText(drag.Grab()), selection_);
        return;
    }
    // A click without movement on what was already selected may pass the selection to another
    // hotspot at the press point.
    if (drag.Grab().on_selection) {
        const std::optional<std::size_t> next = HotspotToSelect(def_, press_x_, press_y_, drag.Grab().index);
        if (next) Select({SceneSelection::Kind::kHotspot, *next});
    }
    emit SelectionChanged();  // the drag's status is over
}

void TSceneEditor::Nudge(std::int32_t dx, std::int32_t dy) {
    if (drag_) return;
    if (const std::optional<SceneEdit> edit = NudgeEdit(def_, selection_, dx, dy))
        Push(*edit, selection_.IsHotspot() ? "Move hotspot" : "Move rail point", selection_);
}

void TSceneEditor::InsertAt(std::int32_t x, std::int32_t y) {
    if (drag_) return;
    // A new rail point goes right after the selected one: with index 2 selected it is inserted at
    // 3 and becomes the selection. Otherwise a hotspot is appended, at index 5 when there are
    // five.
    if (selection_.IsRailPoint() && selection_.index < def_.rails.size()) {
        const std::size_t at = selection_.index + 1;
        return Push(RailPointInsertion{at, {x, y}}, "Insert rail point", {SceneSelection::Kind::kRailPoint, at});
    }
    const std::size_t at = def_.hotspots.size();
    Push(HotspotInsertion{at, HotspotAt(x, y, kNewHotspotSize, kNewHotspotSize)}, "Insert hotspot",
         {SceneSelection::Kind::kHotspot, at});
}

void TSceneEditor::DeleteSelection() {
    if (drag_) return;
    // The index is checked against the scene before a removal is built. Nothing is selected
    // afterwards, but Push hands the command the old selection for its undo.
    if (selection_.IsHotspot() && selection_.index < def_.hotspots.size())
        return Push(HotspotRemoval{selection_.index}, "Delete hotspot", {});
    if (selection_.IsRailPoint() && selection_.index < def_.rails.size())
        Push(RailPointRemoval{selection_.index}, "Delete rail point", {});
}

}  // namespace tharn
