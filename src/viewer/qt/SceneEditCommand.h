// SPDX-License-Identifier: MIT
#pragma once

#include <QUndoCommand>
#include <functional>

#include "render/SelectionOverlay.h"
#include "scene/SceneEdit.h"

namespace tharn {

// One step of the undo stack: a core edit of the scene and the edit that
// undoes it, each given back by the other's ApplyEdit. After each apply the
// window is told which selection goes with the state now shown.
class TSceneEditCommand final : public QUndoCommand {
public:
    using Applied = std::function<void(const SceneSelection&)>;

    TSceneEditCommand(TDEF& def, SceneEdit edit, const QString& text, SceneSelection before, SceneSelection after,
                      Applied applied);

    void redo() override;
    void undo() override;

private:
    TDEF& def_;
    SceneEdit forward_;
    SceneEdit backward_;
    SceneSelection before_;
    SceneSelection after_;
    Applied applied_;
};

}  // namespace tharn
