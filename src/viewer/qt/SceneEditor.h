// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <optional>

#include "render/SelectionOverlay.h"
#include "scene/SceneEdit.h"
#include "viewer/EditGesture.h"

namespace tharn {

// The editing of the open scene: the selection, the drag under way and the
// undo stack. It maps pointer and key gestures onto the core's edits and
// wraps each in one undo step; a drag changes the model as it goes and
// becomes one step when it ends. The window draws and shows; this only
// says when the model or the selection changed.
class TSceneEditor final : public QObject {
    Q_OBJECT

public:
    TSceneEditor(TDEF& def, QObject* parent);

    QUndoStack& UndoStack() { return undo_stack_; }
    const SceneSelection& Selection() const { return selection_; }
    bool Dragging() const { return drag_.has_value(); }
    // The values of what is being dragged, for the status bar (UTF-8).
    std::string DragStatus() const;
    // The same values for the selection; empty for none.
    std::string SelectionStatus() const;

    // A new scene was read: no selection, no steps to undo, nothing unsaved.
    void Reset();

    // The pointer over the picture, in picture pixels. Press grabs what lies
    // under the point (GrabAt) and selects it; Move drags it; Release ends
    // the drag as one undo step, or, after a click on the selected hotspot
    // without a move, selects the next one below the point.
    void Press(std::int32_t x, std::int32_t y, GrabScope scope);
    void Move(std::int32_t x, std::int32_t y);
    void Release();

    void Select(const SceneSelection& selection);
    void ClearSelection() { Select({}); }
    // The arrow keys.
    void Nudge(std::int32_t dx, std::int32_t dy);
    // Insert: a rail point after the selected one, else a new hotspot with
    // its top-left corner at the point.
    void InsertAt(std::int32_t x, std::int32_t y);
    // Delete: the selected hotspot or rail point.
    void DeleteSelection();
    // Any other edit, as one undo step that leaves the selection as given.
    void Push(const SceneEdit& edit, const QString& text, const SceneSelection& after);

signals:
    // The model changed (also by undo and redo).
    void SceneChanged();
    // Only the selection changed.
    void SelectionChanged();

private:
    void Applied(const SceneSelection& selection);

    TDEF& def_;
    QUndoStack undo_stack_;
    SceneSelection selection_;
    std::optional<EditDrag> drag_;
    // What the drag's object was at the press, to undo the whole drag.
    std::optional<SceneEdit> drag_undo_;
    std::optional<SceneEdit> drag_edit_;
    std::int32_t press_x_ = 0;
    std::int32_t press_y_ = 0;
};

}  // namespace tharn
