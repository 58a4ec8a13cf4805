// SPDX-License-Identifier: MIT
// The archives of a hash file as found in their folder: each looked up
// regardless of case and opened once, at the first entry that needs it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "archive/HagSet.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/Result.h"

namespace tharn {

class SetArchives {
public:
    SetArchives(const HagSet& set, std::string archive_directory);

    // The archive of an archive number (owned by this object), or the
    // refusal ("no archive record names number 12", "cannot open archive
    // PATH: REASON", PATH as formed from the folder), the same each time it
    // is asked for.
    Result<FileInput*> Open(std::uint8_t number);
    // Where the archive of a number lies on disk (found regardless of case),
    // or as formed when it is not there.
    std::string PathOf(std::uint8_t number) const;
    // The archive's name as UTF-8 (its bytes are Windows-1252), or
    // "archive #N" when no record names it.
    std::string LabelOf(std::uint8_t number) const;

private:
    ResolvedName Resolved(std::uint8_t number) const;

    struct Slot {
        bool tried = false;
        Refusal refusal;
        std::unique_ptr<FileInput> file;
    };
    const HagSet& set_;
    std::string archive_directory_;
    std::array<Slot, 256> slots_;
};

}  // namespace tharn
