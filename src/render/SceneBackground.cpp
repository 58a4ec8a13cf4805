// SPDX-License-Identifier: MIT
#include "render/SceneBackground.h"

#include "common/DirectorySearch.h"
#include "render/SceneMessages.h"
#include "render/TTLoader.h"

namespace tharn {

namespace {

// A box text of the loader's messages, empty for success, as a result.
Result<void> Refused(std::string box_text) {
    if (box_text.empty()) return {};
    return Refusal{std::move(box_text)};
}

}  // namespace

Result<void> LoadBackground(const BackgroundName& name, Raster& background) {
    // The resolved path serves only to open the file; messages keep name.shown.
    return Refused(LoadTTMessage(LoadTT(ResolveCaseInsensitive(name.path), background), name.shown));
}

Result<void> LoadBackground(Input& input, std::string_view shown_name, Raster& background) {
    // The code becomes a text and the text a result: 0 gives an empty text and so success,
    // TT_E_FORMAT a refusal reading "NAME is not a valid TT file."
    return Refused(LoadTTMessage(LoadTT(input, background), shown_name));
}

Result<void> LoadBackgroundAsset(const AssetSource& source, std::string_view artbase, Raster& background) {
    OpenedAsset opened = source.Open(BackgroundAssetName(artbase));
    // Without an input LoadTT cannot run, so its open failure code is supplied here to get the
    // same wording.
    if (opened.input == nullptr) return Refusal{LoadTTMessage(TT_E_OPEN, opened.shown)};
    return LoadBackground(*opened.input, opened.shown, background);
}

}  // namespace tharn
