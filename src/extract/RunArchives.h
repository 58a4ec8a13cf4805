// SPDX-License-Identifier: MIT
// What one hagunpack run opens once and keeps: each archive, opened at the
// first entry that needs it, and each base-name folder, created and opened
// (safely, SafeFolder.h) at the first entry whose archive opened.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/FileInput.h"
#include "common/SafeFolder.h"
#include "formats/HashModel.h"

namespace tharn {

class RunArchives {
public:
    RunArchives(const TArchiveTable& archives, std::string archive_directory);

    // The archive of slot sct, or null when the slot names none (also for
    // numbers without a slot) or it cannot be opened. An archive that could
    // not be opened is not tried again.
    FileInput* Open(std::uint8_t sct);
    // The archive's path as the hash file formed it; messages name it so,
    // not as it was found on disk regardless of case.
    const std::string& FormedPath(std::uint8_t sct) const { return slots_[sct].formed_path; }
    const std::string& OpenedPath(std::uint8_t sct) const { return slots_[sct].opened_path; }
    // The size of the opened archive of slot sct, asked of the system at the
    // first call and kept: one status call per archive, not one per entry.
    std::uint64_t SizeOf(std::uint8_t sct);

    // Closes every archive; a failed close throws CheckedError.
    void CloseAll();

private:
    struct Slot {
        bool tried = false;
        std::string formed_path;
        std::string opened_path;
        std::unique_ptr<FileInput> file;
        std::optional<std::uint64_t> size;
    };
    const TArchiveTable& archives_;
    std::string archive_directory_;
    std::array<Slot, Limits::kArchiveSlots> slots_;
};

class BaseFolders {
public:
    // The base-name folder of the archive, made below the current folder
    // and opened at the first call. Null when the archive has no base name or
    // the folder cannot be reached safely (a link planted there is refused).
    const SafeFolder* FolderFor(const std::string& archive_name);

private:
    std::map<std::string, std::optional<SafeFolder>> folders_;
};

}  // namespace tharn
