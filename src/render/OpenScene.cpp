// SPDX-License-Identifier: MIT
#include "render/OpenScene.h"

#include "common/DirectorySearch.h"
#include "render/SceneMessages.h"
#include "render/TTLoader.h"
#include "scene/DEFParser.h"

namespace tharn {

std::string ReadSceneFile(const std::string& file_name, TDEF& scene) {
    return ParseDEFMessage(ParseDEF(file_name, scene), file_name);
}

std::string ReadSceneFile(Input& input, TDEF& scene) {
    return ParseDEFMessage(ParseDEF(input, scene), input.Name());
}

std::string LoadBackground(const BackgroundName& name, Raster& background) {
    return LoadTTMessage(LoadTT(ResolveCaseInsensitive(name.path), background), name.shown);
}

std::string LoadBackground(Input& input, std::string_view shown_name, Raster& background) {
    return LoadTTMessage(LoadTT(input, background), shown_name);
}

}  // namespace tharn
