// SPDX-License-Identifier: MIT
#include "catalogue/SceneAssets.h"

#include "render/OpenScene.h"
#include "render/SceneMessages.h"
#include "render/TTLoader.h"
#include "scene/DEFParser.h"

namespace tharn {

std::string BackgroundAssetName(std::string_view artbase) { return std::string(artbase) + ".tt"; }

std::string ReadSceneAsset(const AssetSource& source, std::string_view name, TDEF& scene) {
    OpenedAsset opened = source.Open(name);
    if (opened.input == nullptr) return ParseDEFMessage(DEF_E_OPEN, opened.shown);
    return ReadSceneFile(*opened.input, scene);
}

std::string LoadBackgroundAsset(const AssetSource& source, std::string_view artbase, Raster& background) {
    OpenedAsset opened = source.Open(BackgroundAssetName(artbase));
    if (opened.input == nullptr) return LoadTTMessage(TT_E_OPEN, opened.shown);
    return LoadBackground(*opened.input, opened.shown, background);
}

}  // namespace tharn
