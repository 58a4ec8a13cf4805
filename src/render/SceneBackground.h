// SPDX-License-Identifier: MIT
// Loading the background a scene names, the second step of the viewer's
// Open DEF (the first, the parse, is scene/SceneOpening.h), shared by the
// viewer, tharn scene render and the atlas.
#pragma once

#include <string_view>

#include "common/Input.h"
#include "common/Result.h"
#include "render/Raster.h"
#include "scene/BackgroundName.h"
#include "scene/SceneFiles.h"

namespace tharn {

// Each is refused with the text of the error box to show as its reason;
// exceptions of LoadTT (checked failures) pass through.

// Finds the background without regard to case and loads it with LoadTT;
// messages name it as it was formed.
Result<void> LoadBackground(const BackgroundName& name, Raster& background);

// LoadTT of a background the caller opened (a file, or an entry of an
// archive); messages name it shown_name.
Result<void> LoadBackground(Input& input, std::string_view shown_name, Raster& background);

// LoadTT of the scene's background (BackgroundAssetName) from the source,
// refused with the viewer's box texts ("Could not open NAME." where there
// is none).
Result<void> LoadBackgroundAsset(const AssetSource& source, std::string_view artbase, Raster& background);

}  // namespace tharn
