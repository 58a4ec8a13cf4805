// SPDX-License-Identifier: MIT
#include "archive/SetArchives.h"

#include "common/DirectorySearch.h"
#include "common/Windows1252.h"

namespace tharn {

// Hands out a set's archives by number, each opened at its first use. Open finds the path through
// PathOf and keeps the file or the reason in the number's slot, so a failed archive is not tried
// again. The set is held by reference and must outlive this object, which also owns the files
// whose pointers it returns.
SetArchives::SetArchives(const HagSet& set, std::string archive_directory)
    : set_(set), archive_directory_(std::move(archive_directory)) {}

std::string SetArchives::PathOf(std::uint8_t number) const {
    std::optional<std::string> name = set_.ArchiveName(number);
    if (!name) return {};
    std::string formed = archive_directory_;
    if (!formed.empty() && formed.back() != '/') formed += '/';
    return ResolveCaseInsensitive(formed + *name);
}

std::string SetArchives::LabelOf(std::uint8_t number) const {
    std::optional<std::string> name = set_.ArchiveName(number);
    return name ? Windows1252ToUtf8(*name) : "archive #" + std::to_string(number);
}

FileInput* SetArchives::Open(std::uint8_t number, std::string& reason) {
    Slot& slot = slots_[number];
    if (!slot.tried) {
        slot.tried = true;
        if (!set_.ArchiveName(number)) {
            slot.reason = "no archive record names number " + std::to_string(number);
        } else {
            std::string why;
            slot.file = FileInput::Open(PathOf(number), why);
            if (!slot.file) slot.reason = "cannot open archive: " + why;
        }
    }
    reason = slot.reason;
    return slot.file.get();
}

}  // namespace tharn
