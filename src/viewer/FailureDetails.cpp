// SPDX-License-Identifier: MIT
#include "viewer/FailureDetails.h"

#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "formats/TTFormat.h"
#include "render/TTLoader.h"
#include "scene/SceneFiles.h"

namespace tharn {

namespace {

// What the TT reader says of the whole file.
std::string TTReadFailure(Input& input) {
    // A size reason ends the check here, before the tile data is read.
    if (std::string too_large = BackgroundSizeReason(input); !too_large.empty()) return too_large;
    // The size check was given the same input and may have moved its position, so the reader is
    // put back to the start.
    input.Seek(0);
    TTImage image;
    try {
        // A failure arrives either as a verdict or as a thrown CheckedError; both become text
        // here. The default case gives the empty text that stands for a file that reads whole.
        switch (ReadTTImage(input, image)) {
            case HeaderVerdict::kNotThisFormat: return "not a TT file";
            case HeaderVerdict::kTooLarge: return "too large: beyond the toolkit's limits for its kind";
            default: return {};
        }
    } catch (const CheckedError& error) {
        return error.Reason();
    }
}

}  // namespace

std::string OpenFailureDetails(const std::string& path) {
    const Result<std::unique_ptr<FileInput>> file = FileInput::OpenWithReason(path);
    if (file) return {};  // it opens now: it changed since the reader tried
    return file.Reason();
}

std::string PictureFailureDetails(const std::string& path) {
    // The name is matched without regard to letter case before opening, while OpenFailureDetails
    // opens the path exactly as given.
    const std::string found = ResolveCaseInsensitive(path);
    Result<std::unique_ptr<FileInput>> file = FileInput::OpenWithReason(found);
    if (!file) return file.Reason();
    return TTReadFailure(*file.Value());
}

// Does the same check on an asset found through the source; a null input is told as "not found",
// and the input must not be used then.
std::string PictureFailureDetails(const AssetSource& source, std::string_view artbase) {
    OpenedAsset opened = source.Open(BackgroundAssetName(artbase));
    if (opened.input == nullptr) return "not found";
    return TTReadFailure(*opened.input);
}

std::string NotASceneText(const std::string& shown_name, GameFileKind kind) {
    // Set by each case that does not return, so it is not null where the text is put together.
    const char* what = nullptr;
    switch (kind) {
        case GameFileKind::kTT: what = "a background picture (TT)"; break;
        case GameFileKind::kCOD: what = "a walk layer (COD)"; break;
        case GameFileKind::kSS: what = "a sprite file (SS)"; break;
        default: return {};
    }
    return shown_name + " is " + what + ", not a scene. This window opens scenes (.def) and games (.has); "
           "open the game to see its pictures, walk layers and sprites in the Game window.";
}

}  // namespace tharn
