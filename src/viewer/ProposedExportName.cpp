// SPDX-License-Identifier: MIT
#include "viewer/ProposedExportName.h"

namespace tharn {

// Splits the scene name at its last separator, then at its last dot, and joins the kept parts to
// the extension.
std::string ProposedExportName(std::string_view scene_name, SceneOrigin origin, std::string_view extension) {
    std::string_view folder;
    std::string_view name = scene_name;
    const std::size_t separator = name.find_last_of(origin == SceneOrigin::kArchive ? "/\\" : "/");
    if (separator != std::string_view::npos) {
        if (origin == SceneOrigin::kFolder) folder = name.substr(0, separator + 1);
        name = name.substr(separator + 1);
    }
    const std::size_t dot = name.find_last_of('.');
    // Sought after the folder is cut, so a dot in a folder name does not count; ".def" stays
    // whole.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(folder) + std::string(name) + std::string(extension);
}

}  // namespace tharn
