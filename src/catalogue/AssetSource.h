// SPDX-License-Identifier: MIT
// AssetSource: where the files a scene names come from, a folder on disk or
// a catalogue of archives, so that readers take an Input either way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/Catalogue.h"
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
