// SPDX-License-Identifier: MIT
// The hash file's reader: step by step, in the order the extractor reports
// what it finds, and silent (the caller prints what it wants between the
// steps). The model and the layout are in HashModel.h.
#pragma once

#include <cstdint>
#include <optional>

#include "common/Input.h"
#include "formats/HashModel.h"

namespace tharn {

// One slot of the entry table with where it stands in the file.
struct HashEntrySlot {
    std::uint64_t real_ofs = 0;  // 4 + 47 x its index
    THashEntry entry;
};

// Reads, seeks and size queries are checked: a failure, and a file that ends
// within a record it has to read, throws CheckedError on the file's name.
class HashFileReader {
public:
    explicit HashFileReader(Input& file) : file_(file) {}

    // The first pass. The entry count N at the start of the file.
    std::int32_t ReadEntryCount();
    // False when the file has no byte beyond its entry table (its size is
    // at most 4 + 47 x N). Otherwise positions at the first archive record.
    // A negative N puts the table's end before the file's start, and the
    // seek there fails.
    bool FindHAGIndexes();
    // The next archive record, or nullopt after the last whole one (a
    // remainder of fewer than 34 bytes is ignored).
    std::optional<THAGIndex> NextHAGIndex();

    // The second pass: back to the start of the file; N read again.
    std::int32_t RestartEntries();
    // The entry slot at the current position.
    HashEntrySlot NextEntry();

private:
    Input& file_;
    std::int32_t entry_count_ = 0;
    std::uint64_t indexes_left_ = 0;
};

// The 32-bit entry count at the file's position.
std::int32_t ReadEntryCount(Input& file);
// The THashEntry at the file's position.
THashEntry ReadHashEntry(Input& file);

}  // namespace tharn
