// SPDX-License-Identifier: MIT
// The Open DEF steps that the viewer and the console renderer share.
#pragma once

#include <string>
#include <string_view>

#include "common/Input.h"
#include "common/Result.h"
#include "render/Raster.h"
#include "scene/BackgroundName.h"
#include "scene/DEFTypes.h"

namespace tharn {

// Each is refused with the text of the error box to show as its reason;
// exceptions of ParseDEF and LoadTT (checked failures) pass through.

// ParseDEF of the scene file into scene.
Result<void> ReadSceneFile(const std::string& file_name, TDEF& scene);

// ParseDEF of a scene the caller opened (a file, or an entry of an
// archive); the error box names the input.
Result<void> ReadSceneFile(Input& input, TDEF& scene);

// Finds the background without regard to case and loads it with LoadTT;
// messages name it as it was formed.
Result<void> LoadBackground(const BackgroundName& name, Raster& background);

// LoadTT of a background the caller opened (a file, or an entry of an
// archive); messages name it shown_name.
Result<void> LoadBackground(Input& input, std::string_view shown_name, Raster& background);

}  // namespace tharn
