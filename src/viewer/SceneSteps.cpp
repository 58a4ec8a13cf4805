// SPDX-License-Identifier: MIT
#include "viewer/SceneSteps.h"

#include <algorithm>
#include <vector>

#include "common/DirectorySearch.h"
#include "common/PathSeparators.h"

namespace tharn {

// Finds the scene before or after a given one by listing its folder's *.def files and searching
// that list for the current name. The binary search needs the list in NameOrderLess order.
std::optional<std::string> NeighbourSceneFile(const std::string& scene_path, StepDirection direction) {
    const std::size_t slash = LastSeparator(scene_path);
    const std::string folder = slash == std::string::npos ? std::string() : scene_path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? scene_path : scene_path.substr(slash + 1);
    const std::vector<std::string> scenes = FindMatchingFiles(folder, "*.def");
    // Where the current name stands in the order, also when it was removed.
    const auto at = std::lower_bound(scenes.begin(), scenes.end(), name,
                                     [](const std::string& a, const std::string& b) { return NameOrderLess(a, b); });
    if (direction == StepDirection::kNext) {
        auto next = at;
        // If b.def was removed from between a.def and c.def, the search already stands at c.def; a
        // name still listed must be stepped over.
        if (next != scenes.end() && *next == name) ++next;
        if (next == scenes.end()) return std::nullopt;
        return folder + *next;
    }
    if (at == scenes.begin()) return std::nullopt;
    return folder + *(at - 1);
}

}  // namespace tharn
