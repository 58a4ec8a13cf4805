// SPDX-License-Identifier: MIT
// The name an export dialog of the viewer proposes for the open scene.
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// Where the open scene was read from.
enum class SceneOrigin { kFolder, kArchive };

// The name an export dialog proposes for the open scene, its last extension
// replaced: a scene file proposes its own folder and name ("rooms/hall.def"
// and ".bmp" give "rooms/hall.bmp"); a scene from the archives, named by its
// stored name ("scenes\hall.def"), proposes its base name alone, for the
// current folder, so that nothing is proposed inside an archive.
std::string ProposedExportName(std::string_view scene_name, SceneOrigin origin, std::string_view extension);

}  // namespace tharn
