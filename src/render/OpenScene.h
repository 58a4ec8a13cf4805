// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "render/Raster.h"
#include "scene/BackgroundName.h"
#include "scene/DEFTypes.h"

namespace tharn {

// The Open DEF steps that the viewer and the console renderer share. Each
// returns the text of the error box to show, or an empty text when it
// succeeded; exceptions of ParseDEF and LoadTT pass through.

// ParseDEF of the scene file into scene.
std::string ReadSceneFile(const std::string& file_name, TDEF& scene);

// Finds the background without regard to case and loads it with LoadTT;
// messages name it as it was formed.
std::string LoadBackground(const BackgroundName& name, Raster& background);

}  // namespace tharn
