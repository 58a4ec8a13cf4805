// SPDX-License-Identifier: MIT
#include "archive/SetArchives.h"

#include "common/DirectorySearch.h"
#include "common/Windows1252.h"

namespace tharn {

// Finds and opens a set's archives by number. Open keeps the file or the refusal in a slot for
// each number, so a second call for that number does no new lookup, while PathOf resolves the name
// anew at each call. The set is held by reference and must outlive this object.
SetArchives::SetArchives(const HagSet& set, std::string archive_directory)
    : set_(set), archive_directory_(std::move(archive_directory)) {}

ResolvedName SetArchives::Resolved(std::uint8_t number) const {
    std::optional<std::string> name = set_.ArchiveName(number);
    if (!name) return {};
    std::string formed = archive_directory_;
    // An empty folder gets no "/", which would turn a relative name into one at the root.
    if (!formed.empty() && formed.back() != '/') formed += '/';
    return ResolveGameName(formed + *name);
}

std::string SetArchives::PathOf(std::uint8_t number) const { return Resolved(number).path; }

std::string SetArchives::LabelOf(std::uint8_t number) const {
    std::optional<std::string> name = set_.ArchiveName(number);
    return name ? Windows1252ToUtf8(*name) : "archive #" + std::to_string(number);
}

Result<FileInput*> SetArchives::Open(std::uint8_t number) {
    // 256 slots cover each value of a uint8_t, so the index needs no check.
    Slot& slot = slots_[number];
    if (!slot.tried) {
        // Set before the attempt, so a failure is remembered too and not tried again.
        slot.tried = true;
        if (!set_.ArchiveName(number)) {
            slot.refusal = Refusal{"no archive record names number " + std::to_string(number)};
        } else {
            // The failure names the archive's path: the entry's name shows
            // only the archive's, and a folder typed wrong fails every entry.
            const ResolvedName archive = Resolved(number);
            Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(archive.path);
            if (opened)
                slot.file = std::move(opened).Value();
            else
                slot.refusal = Refusal{"cannot open archive " + archive.shown + ": " + opened.Reason()};
        }
    }
    if (!slot.file) return slot.refusal;
    return slot.file.get();
}

}  // namespace tharn
