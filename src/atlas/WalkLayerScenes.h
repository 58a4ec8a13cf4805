// SPDX-License-Identifier: MIT
// Which scenes a walk layer belongs to. A scene does not name its layer;
// the game's files name a layer after the scene's artbase ("hall" draws on
// hall.tt and walks on hallwalk.cod), so a layer belongs to the scenes
// whose artbase begins its name.
#pragma once

#include <cstddef>
#include <vector>

#include "atlas/AtlasModel.h"

namespace tharn {

// The indices in contents.scenes of the scenes whose artbase's last
// component (after '/' or '\'), ASCII case ignored, is the longest that
// begins the last component of the layer entry's name; in the scenes'
// order, empty when none does. Scenes without an artbase belong to no
// layer.
std::vector<std::size_t> ScenesOfWalkLayer(const AtlasContents& contents, const AtlasEntry& layer);

}  // namespace tharn
