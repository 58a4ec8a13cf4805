// SPDX-License-Identifier: MIT
// AssetSource: where the files a scene names come from (a folder on disk, a
// game's archives), so that opening a scene takes an Input either way. The
// sources themselves live above the scene model (catalogue/AssetSource.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/Input.h"

namespace tharn {

// A file found by an AssetSource, or why there is none.
struct OpenedAsset {
    std::unique_ptr<Input> input;  // null when the file cannot be opened
    std::string shown;             // the name for messages
    std::string reason;            // why input is null
};

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // Opens the named file (a relative name, '/' or '\' between folders);
    // letter case is ignored.
    virtual OpenedAsset Open(std::string_view name) const = 0;
};

// The background's name in a source: artbase with ".tt".
std::string BackgroundAssetName(std::string_view artbase);

}  // namespace tharn
