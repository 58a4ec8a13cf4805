// SPDX-License-Identifier: MIT
#include "render/OpenScene.h"

#include "common/DirectorySearch.h"
#include "render/SceneMessages.h"
#include "render/TTLoader.h"
#include "scene/DEFParser.h"

namespace tharn {

namespace {

// A box text of the loaders' messages, empty for success, as a result.
Result<void> Refused(std::string box_text) {
    if (box_text.empty()) return {};
    return Refusal{std::move(box_text)};
}

}  // namespace

// ParseDEF fills scene and its outcome becomes the box text; an empty text comes back as success.
Result<void> ReadSceneFile(const std::string& file_name, TDEF& scene) {
    return Refused(ParseDEFMessage(ParseDEF(file_name, scene), file_name));
}

Result<void> ReadSceneFile(Input& input, TDEF& scene) {
    return Refused(ParseDEFMessage(ParseDEF(input, scene), input.Name()));
}

// The two names part here: path is resolved to the file to open, while messages keep shown,
// whatever case the file has on disk.
Result<void> LoadBackground(const BackgroundName& name, Raster& background) {
    return Refused(LoadTTMessage(LoadTT(ResolveCaseInsensitive(name.path), background), name.shown));
}

// The input is already open, so no name is resolved; shown_name serves only the message.
Result<void> LoadBackground(Input& input, std::string_view shown_name, Raster& background) {
    return Refused(LoadTTMessage(LoadTT(input, background), shown_name));
}

}  // namespace tharn
