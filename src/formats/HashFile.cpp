// SPDX-License-Identifier: MIT
#include "formats/HashFile.h"

#include "common/ByteOrder.h"

namespace tharn {

std::int32_t ReadEntryCount(Input& file) {
    std::uint8_t bytes[kEntryCountSize];
    file.ReadExact(bytes, sizeof bytes);
    return GetI32(bytes);
}

THashEntry ReadHashEntry(Input& file) {
    std::uint8_t bytes[kHashEntrySize];
    file.ReadExact(bytes, sizeof bytes);
    return DecodeHashEntry(bytes);
}

std::int32_t HashFileReader::ReadEntryCount() {
    entry_count_ = tharn::ReadEntryCount(file_);
    return entry_count_;
}

bool HashFileReader::FindHAGIndexes() {
    // The table must be followed by at least one byte. A negative count puts
    // the table's end before the file's start; the seek below then fails.
    std::int64_t table_end = HAGIndexOffset(entry_count_);
    std::uint64_t size = file_.Size();
    if (table_end >= 0 && size <= static_cast<std::uint64_t>(table_end)) return false;
    file_.Seek(table_end);
    indexes_left_ = (size - static_cast<std::uint64_t>(table_end)) / kHAGIndexSize;
    return true;
}

std::optional<THAGIndex> HashFileReader::NextHAGIndex() {
    if (indexes_left_ == 0) return std::nullopt;
    --indexes_left_;
    std::uint8_t bytes[kHAGIndexSize];
    file_.ReadExact(bytes, sizeof bytes);
    return DecodeHAGIndex(bytes);
}

std::int32_t HashFileReader::RestartEntries() {
    file_.Seek(0);
    return ReadEntryCount();
}

HashEntrySlot HashFileReader::NextEntry() {
    HashEntrySlot slot;
    slot.real_ofs = file_.Position();
    slot.entry = ReadHashEntry(file_);
    return slot;
}

}  // namespace tharn
