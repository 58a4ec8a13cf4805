// SPDX-License-Identifier: MIT
// The Open DEF steps over an AssetSource: a scene and its background read
// from a folder or straight out of the archives.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/AssetSource.h"
#include "common/Result.h"
#include "render/Raster.h"
#include "scene/DEFTypes.h"

namespace tharn {

// The background's name in a source: artbase with ".tt".
std::string BackgroundAssetName(std::string_view artbase);

// ParseDEF of the named scene in the source into scene; refused with the
// error box to show as its reason. A scene that cannot be found gives the "Could
// not open" box with the name as asked for. Exceptions of ParseDEF pass.
Result<void> ReadSceneAsset(const AssetSource& source, std::string_view name, TDEF& scene);

// LoadTT of the scene's background (BackgroundAssetName) from the source,
// refused with the viewer's box texts ("Could not open NAME." where there
// is none).
Result<void> LoadBackgroundAsset(const AssetSource& source, std::string_view artbase, Raster& background);

}  // namespace tharn
