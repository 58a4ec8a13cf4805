// SPDX-License-Identifier: MIT
// The two AssetSources (scene/SceneFiles.h): a folder on disk and a
// catalogue of archives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "common/Input.h"
#include "scene/SceneFiles.h"

namespace tharn {

// Files below a folder on disk, each path component found as a name from the
// game's data (ResolveGameName). Messages name the path as it was formed.
class FolderAssets final : public AssetSource {
public:
    // folder is used as the prefix of every name: empty, or ending in '/'.
    explicit FolderAssets(std::string folder) : folder_(std::move(folder)) {}
    OpenedAsset Open(std::string_view name) const override;

private:
    std::string folder_;
};

// Entries of a catalogue, found by Catalogue::Find (any archive, any
// folder). Messages name the entry as "ARCHIVE:NAME", or the name as asked
// for when no entry has it. The catalogue must outlive the source; inputs it
// gives keep their archive open on their own.
class CatalogueAssets final : public AssetSource {
public:
    explicit CatalogueAssets(const Catalogue& catalogue) : catalogue_(catalogue) {}
    OpenedAsset Open(std::string_view name) const override;

private:
    const Catalogue& catalogue_;
};

}  // namespace tharn
