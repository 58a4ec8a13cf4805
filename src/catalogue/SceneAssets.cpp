// SPDX-License-Identifier: MIT
#include "catalogue/SceneAssets.h"

#include "render/OpenScene.h"
#include "render/SceneMessages.h"
#include "render/TTLoader.h"
#include "scene/DEFParser.h"

namespace tharn {

// Reads a scene or its background through an AssetSource, so the same steps serve folders and
// archives. A file that cannot be opened becomes a refusal worded by the parser's or loader's own
// message function, and one that opens is handed on to the reader.
std::string BackgroundAssetName(std::string_view artbase) { return std::string(artbase) + ".tt"; }

Result<void> ReadSceneAsset(const AssetSource& source, std::string_view name, TDEF& scene) {
    OpenedAsset opened = source.Open(name);
    // The message is built from the shown name alone; the source's own reason is not passed on.
    if (opened.input == nullptr) return Refusal{ParseDEFMessage(DEF_E_OPEN, opened.shown)};
    return ReadSceneFile(*opened.input, scene);
}

Result<void> LoadBackgroundAsset(const AssetSource& source, std::string_view artbase, Raster& background) {
    OpenedAsset opened = source.Open(BackgroundAssetName(artbase));
    if (opened.input == nullptr) return Refusal{LoadTTMessage(TT_E_OPEN, opened.shown)};
    return LoadBackground(*opened.input, opened.shown, background);
}

}  // namespace tharn
