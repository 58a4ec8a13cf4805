// SPDX-License-Identifier: MIT
#include "formats/HashFile.h"

#include <cstring>

#include "common/ByteOrder.h"
#include "common/Console.h"
#include "common/FileInput.h"

namespace tharn {

namespace {

constexpr const char* kEntryCountLineEnd = " entries (including empty ones) in hash file";
constexpr const char* kSearchingLine = "Searching for HAG indexes ...";
constexpr const char* kTooShortLine = "Error reading hash file";
constexpr const char* kFoundIndexLine = "Found HAG index #";

// A stored name ends at its first zero byte or fills the whole field.
std::string StoredName(const std::uint8_t* bytes) {
    const void* zero = std::memchr(bytes, 0, kStoredNameSize);
    std::size_t length = zero == nullptr ? kStoredNameSize : static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace

THashEntry DecodeHashEntry(const std::uint8_t* bytes) {
    THashEntry entry;
    entry.FileName = StoredName(bytes);
    entry.Sct = bytes[33];
    entry.Used = bytes[34];
    entry.FileOfs = GetI32(bytes + 35);
    entry.FileSize = GetI32(bytes + 39);
    entry.EntryOfs = GetI32(bytes + 43);
    return entry;
}

THAGIndex DecodeHAGIndex(const std::uint8_t* bytes) {
    THAGIndex index;
    index.IndexName = StoredName(bytes);
    index.IndexNumber = bytes[33];
    return index;
}

std::string ArchiveNameOf(std::string_view index_name) {
    std::size_t dot = index_name.find('.');
    std::string_view kept = dot == std::string_view::npos ? std::string_view() : index_name.substr(0, dot + 1);
    return std::string(kept) + "HAG";
}

std::int64_t HAGIndexOffset(std::int32_t entry_count) {
    return static_cast<std::int64_t>(kEntryCountSize) + static_cast<std::int64_t>(kHashEntrySize) * entry_count;
}

bool OpenHashFile(HashFile& hash, const std::string& path) {
    hash.file = FileInput::Open(path);
    return hash.file != nullptr;
}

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

bool ReadHashFile(HashFile& hash) {
    Input& file = *hash.file;
    std::int32_t entry_count = ReadEntryCount(file);
    WriteLine(std::to_string(entry_count) + kEntryCountLineEnd);
    WriteLine(kSearchingLine);
    // The table must be followed by at least one byte. A negative count puts
    // the table's end before the file's start; the seek below then fails.
    std::int64_t table_end = HAGIndexOffset(entry_count);
    std::uint64_t size = file.Size();
    if (table_end >= 0 && size <= static_cast<std::uint64_t>(table_end)) {
        WriteLine(kTooShortLine);
        return false;
    }
    file.Seek(table_end);
    std::uint64_t record_count = (size - static_cast<std::uint64_t>(table_end)) / kHAGIndexSize;
    for (std::uint64_t record = 0; record < record_count; ++record) {
        std::uint8_t bytes[kHAGIndexSize];
        file.ReadExact(bytes, sizeof bytes);
        THAGIndex index = DecodeHAGIndex(bytes);
        std::string archive_name = ArchiveNameOf(index.IndexName);
        // Numbers without a slot are reported like the others and stored nowhere.
        if (index.IndexNumber < hash.archives.size()) hash.archives[index.IndexNumber] = archive_name;
        WriteLine(kFoundIndexLine + std::to_string(index.IndexNumber) + ": " + archive_name);
    }
    return true;
}

}  // namespace tharn
