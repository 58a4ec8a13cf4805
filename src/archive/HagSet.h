// SPDX-License-Identifier: MIT
// A hash file and the archive table it forms, read whole: what the archive
// commands (list, extract, replace) work on. The bytes are kept so that a
// replacement can write them back with only the changed fields different.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/HashFile.h"
#include "formats/HashModel.h"

namespace tharn {

struct HagSet {
    std::string hash_path;
    std::vector<std::uint8_t> hash_bytes;
    std::vector<HashEntrySlot> slots;
    TArchiveTable archives;

    // The archive name of an archive number, or nullopt when no record names
    // it (numbers 10 and above never have one).
    std::optional<std::string> ArchiveName(std::uint8_t number) const;
};

// Reads the hash file at path as the extractor lays it out. Throws
// CheckedError on the path: it cannot be opened, it is too short for its
// entry table, or a read fails. A file's size bounds what it allocates.
HagSet LoadHagSet(const std::string& path);

// The stored name of an entry as UTF-8 (its bytes decoded as Windows-1252).
std::string EntryNameText(const THashEntry& entry);

// A stored name or a pattern of one with each "\" as "/": both separate
// folders in names that users type and in names the game stores, on every
// system, so they compare in this form.
std::string WithForwardSlashes(std::string name);

}  // namespace tharn
