// SPDX-License-Identifier: MIT
// Page Down / Page Up: the scene files beside the current one.
#pragma once

#include <optional>
#include <string>

namespace tharn {

enum class StepDirection { kNext, kPrevious };

// The scene file (*.def, any case) after or before scene_path in its folder,
// in the converters' name order (NameOrderLess); nullopt at either end, and
// when the folder cannot be read. The result keeps scene_path's folder part.
std::optional<std::string> NeighbourSceneFile(const std::string& scene_path, StepDirection direction);

}  // namespace tharn
