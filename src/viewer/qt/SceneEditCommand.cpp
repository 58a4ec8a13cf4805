// SPDX-License-Identifier: MIT
#include "viewer/qt/SceneEditCommand.h"

#include <utility>

namespace tharn {

// Carries one scene edit back and forth on the undo stack: redo and undo each store the inverse
// that ApplyEdit returns, for the other to use. QUndoStack::push runs redo at once, so the copy of
// forward_ in backward_ is only a placeholder until then.
TSceneEditCommand::TSceneEditCommand(TDEF& def, SceneEdit edit, const QString& text, SceneSelection before,
                                     SceneSelection after, Applied applied)
    : QUndoCommand(text),
      def_(def),
      forward_(std::move(edit)),
      backward_(forward_),
      before_(before),
      after_(after),
      applied_(std::move(applied)) {}

void TSceneEditCommand::redo() {
    backward_ = ApplyEdit(def_, forward_);
    applied_(after_);
}

void TSceneEditCommand::undo() {
    forward_ = ApplyEdit(def_, backward_);
    applied_(before_);
}

}  // namespace tharn
