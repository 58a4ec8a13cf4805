// SPDX-License-Identifier: MIT
#include "catalogue/AssetSource.h"

#include "common/DirectorySearch.h"
#include "common/FileInput.h"

namespace tharn {

namespace {

// Turns an asset's name into an OpenedAsset, either from files below a folder or from a
// catalogue's entries. Neither way returns a Refusal: shown is filled in whatever happens, and
// beside it either input or reason is set.
constexpr const char* kNotInCatalogue = "no entry of the catalogue has this name";

std::string WithSlashes(std::string_view name) {
    std::string path(name);
    for (char& character : path)
        if (character == '\\') character = '/';
    return path;
}

}  // namespace

OpenedAsset FolderAssets::Open(std::string_view name) const {
    // The prefix is joined as it stands, so "maps/" and "A\B.TT" give "maps/A/B.TT" before the
    // name is resolved.
    const ResolvedName resolved = ResolveGameName(folder_ + WithSlashes(name));
    OpenedAsset opened;
    opened.shown = resolved.shown;
    Result<std::unique_ptr<FileInput>> input = FileInput::OpenWithReason(resolved.path);
    if (input)
        opened.input = std::move(input).Value();
    else
        opened.reason = input.Reason();
    return opened;
}

OpenedAsset CatalogueAssets::Open(std::string_view name) const {
    OpenedAsset opened;
    const std::optional<std::size_t> index = catalogue_.Find(name);
    if (!index) {
        opened.shown = std::string(name);
        opened.reason = kNotInCatalogue;
        return opened;
    }
    // Set before the entry is opened, so that a refusal still names its archive.
    opened.shown = catalogue_.Entries()[*index].ShownName();
    Result<std::unique_ptr<Input>> entry = catalogue_.OpenEntry(*index);
    if (!entry) {
        opened.reason = entry.Reason();
        return opened;
    }
    opened.input = std::move(entry).Value();
    return opened;
}

}  // namespace tharn
