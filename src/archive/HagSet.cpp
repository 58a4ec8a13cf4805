// SPDX-License-Identifier: MIT
#include "archive/HagSet.h"

#include <memory>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/MemoryInput.h"
#include "common/Windows1252.h"

namespace tharn {

// Loads a hash file whole and parses it in two passes over the same bytes: the archive records
// fill the table of archive names, then the entry slots are read in table order. ArchiveName gives
// the bytes as stored, so a caller that shows them converts them, while EntryNameText gives UTF-8
// at once.
std::optional<std::string> HagSet::ArchiveName(std::uint8_t number) const {
    if (number >= archives.size() || archives[number].empty()) return std::nullopt;
    return archives[number];
}

namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) throw CheckedError(path, "cannot open: " + opened.Reason());
    FileInput& file = *opened.Value();
    std::vector<std::uint8_t> bytes = file.ReadAll();
    file.Close();
    return bytes;
}

}  // namespace

HagSet LoadHagSet(const std::string& path) {
    HagSet set;
    set.hash_path = path;
    set.hash_bytes = ReadWhole(path);
    MemoryInput input(path, set.hash_bytes);
    HashFileReader reader(input);
    reader.ReadEntryCount();
    // Must come before the NextHAGIndex loop, and RestartEntries after it: one reader walks the
    // records first, then goes back for the slots.
    if (!reader.FindHAGIndexes()) throw CheckedError(path, "too short for its entry table");
    while (std::optional<THAGIndex> index = reader.NextHAGIndex()) StoreArchiveName(set.archives, *index);
    // FindHAGIndexes has checked that the file holds every slot.
    const std::int32_t count = reader.RestartEntries();
    set.slots.reserve(static_cast<std::size_t>(count));
    // No slot is filtered out, so an index in slots is the entry's place in the file's table.
    for (std::int32_t i = 0; i < count; ++i) set.slots.push_back(reader.NextEntry());
    return set;
}

std::string EntryNameText(const THashEntry& entry) { return Windows1252ToUtf8(entry.FileName.Text()); }

std::string WithForwardSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

}  // namespace tharn
