// SPDX-License-Identifier: MIT
#include "viewer/OpenScene.h"

#include "common/DirectorySearch.h"
#include "scene/DEFParser.h"
#include "viewer/TTLoader.h"
#include "viewer/ViewerMessages.h"

namespace tharn {

// Both functions load a file into the caller's object and return the outcome as message text; the
// background's path is first matched to a real file whatever its letter case.
std::string ReadSceneFile(const std::string& file_name, TDEF& scene) {
    return ParseDEFMessage(ParseDEF(file_name, scene), file_name);
}

std::string LoadBackground(const BackgroundName& name, Raster& background) {
    return LoadTTMessage(LoadTT(ResolveCaseInsensitive(name.path), background), name.shown);
}

}  // namespace tharn
