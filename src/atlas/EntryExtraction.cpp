// SPDX-License-Identifier: MIT
#include "atlas/EntryExtraction.h"

#include <array>
#include <memory>
#include <variant>

#include "archive/EntryTreePath.h"
#include "atlas/AtlasText.h"
#include "common/CountedNoun.h"
#include "common/OutputPath.h"

namespace tharn {

namespace {

// Decides where an archive's entry goes in the output folder and copies its bytes there.
// PlaceOfEntry works from the names alone and yields either folders and a file name or a refusal;
// ExtractEntry takes that place, opens the entry, claims the path and copies in blocks. The claims
// carry over between calls, so entries of one run must share them for clashes to be found.
constexpr std::size_t kCopyBlock = 1 << 16;

// The catalogue's reason names the archive's path as it was formed, which
// may be a full path of this machine; pages show the archive's name and the
// system's reason only.
std::string ArchiveReason(const CatalogueEntry& entry, const std::string& reason) {
    // The last ": " is taken, so one inside the path does no harm: "cannot open archive /g/A.DAT:
    // No such file" keeps only "No such file" after the archive's name.
    const std::size_t colon = reason.rfind(": ");
    if (colon == std::string::npos) return reason;
    return "cannot open archive " + GameText(entry.archive_name) + ": " + reason.substr(colon + 2);
}

}  // namespace

EntryPlace PlaceOfEntry(const CatalogueEntry& entry) {
    EntryPlace place;
    const auto path = TreePathFor(GameText(entry.stored_name));
    if (const auto* refusal = std::get_if<PathRefusal>(&path)) {
        place.refusal = "refused (" + refusal->reason + ")";
        return place;
    }
    const std::string base = GameText(BaseNameOf(entry.archive_name));
    if (base.empty()) {
        place.refusal = "refused (the archive name has no base before its \".\")";
        return place;
    }
    // The base becomes a single folder name, so a separator in it would add levels to the path.
    if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos) {
        place.refusal = "refused (the archive's base name holds a separator)";
        return place;
    }
    const TreePath& tree = std::get<TreePath>(path);
    // With base RES, folder PICS and file A.BMP, ExtractEntry writes files/RES/PICS/A.BMP.
    place.folders.push_back(base);
    place.folders.insert(place.folders.end(), tree.folders.begin(), tree.folders.end());
    place.file = tree.file;
    return place;
}

Result<void> ExtractEntry(const Catalogue& catalogue, std::size_t index, const EntryPlace& place,
                          EntryPathClaims& claims, AtlasOutput& output) {
    if (!place.refusal.empty()) return Refusal{place.refusal};
    Result<std::unique_ptr<Input>> opened = catalogue.OpenEntry(index);
    const CatalogueEntry& entry = catalogue.Entries()[index];
    if (!opened) return Refusal{ArchiveReason(entry, opened.Reason())};
    const std::unique_ptr<Input> input = std::move(opened).Value();
    std::vector<std::string> place_path = place.folders;
    place_path.push_back(place.file);
    // Claimed before the file is created, so that a clash is refused while the earlier entry's
    // file is still untouched.
    const std::string earlier = claims.Claim(place_path, GameText(entry.archive_name) + ":" + GameText(entry.stored_name));
    if (!earlier.empty()) return Refusal{OverwritesEarlierEntry(earlier)};
    std::vector<std::string> levels{"files"};
    levels.insert(levels.end(), place.folders.begin(), place.folders.end());
    Result<std::unique_ptr<FileOutput>> created = output.CreateFile(levels, place.file);
    if (!created) return created.Refused();
    const std::unique_ptr<FileOutput> file = std::move(created).Value();
    std::array<std::uint8_t, kCopyBlock> block;
    std::uint64_t copied = 0;
    // A read of zero bytes ends the loop.
    while (const std::size_t got = input->ReadSome(block.data(), block.size())) {
        file->Write(block.data(), got);
        copied += got;
    }
    file->Close();
    // An entry of 100 bytes that yields only 60 is refused here, after those 60 have been written.
    if (copied != static_cast<std::uint64_t>(entry.size))
        return Refusal{"data at " + std::to_string(entry.offset) + " (" + Counted(entry.size, "byte", "bytes") +
                       ") reach outside the archive"};
    return {};
}

}  // namespace tharn
