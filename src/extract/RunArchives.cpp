// SPDX-License-Identifier: MIT
#include "extract/RunArchives.h"

#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/OutputPath.h"

namespace tharn {

// Archives and output folders are opened on first demand and remembered, failures included, so
// later entries reuse the earlier outcome. Open fills the slot that FormedPath, OpenedPath and
// SizeOf read, so it comes before them. The archive table is held by reference and must outlive
// this object.
RunArchives::RunArchives(const TArchiveTable& archives, std::string archive_directory)
    : archives_(archives), archive_directory_(std::move(archive_directory)) {}

FileInput* RunArchives::Open(std::uint8_t sct) {
    // A number without a slot names no archive, like a slot that no record set.
    if (sct >= archives_.size() || archives_[sct].empty()) return nullptr;
    // The check against archives_.size() covers this index too, as both arrays have
    // Limits::kArchiveSlots elements.
    Slot& slot = slots_[sct];
    if (!slot.tried) {
        // Set before the attempt, so after a failure later calls skip this block and return the
        // null file.
        slot.tried = true;
        const ResolvedName resolved = ResolveGameName(archive_directory_ + "/" + archives_[sct]);
        slot.formed_path = resolved.shown;
        slot.opened_path = resolved.path;
        slot.file = FileInput::Open(slot.opened_path);
    }
    return slot.file.get();
}

std::uint64_t RunArchives::SizeOf(std::uint8_t sct) {
    Slot& slot = slots_[sct];
    // Needs an earlier Open(sct) that gave a file, since the pointer is used unchecked. The
    // optional keeps a size of 0 distinct from one not asked yet.
    if (!slot.size) slot.size = slot.file->Size();
    return *slot.size;
}

void RunArchives::CloseAll() {
    for (Slot& slot : slots_) {
        if (slot.file == nullptr) continue;
        try {
            slot.file->Close();
        } catch (const CheckedError& error) {
            throw CheckedError(slot.formed_path, error.Reason());
        }
    }
}

const SafeFolder* BaseFolders::FolderFor(const std::string& archive_name) {
    std::optional<std::string> base_directory = BaseDirectoryFor(archive_name);
    if (!base_directory) return nullptr;
    auto found = folders_.find(*base_directory);
    if (found == folders_.end()) {
        SafeFolder folder;
        std::optional<SafeFolder> opened;
        if (SafeFolder().OpenBelow(*base_directory, FolderCreation::kCreateLast, folder) == 0) opened = std::move(folder);
        // A failed open is stored as an empty optional and not retried. Map nodes stay in place,
        // so pointers returned earlier survive later insertions.
        found = folders_.emplace(*base_directory, std::move(opened)).first;
    }
    return found->second ? &*found->second : nullptr;
}

}  // namespace tharn
