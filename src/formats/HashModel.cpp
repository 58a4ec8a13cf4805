// SPDX-License-Identifier: MIT
#include "formats/HashModel.h"

#include <algorithm>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"

namespace tharn {

namespace {
// Decodes the hash file's packed records into the model and derives archive names and the index
// offset. Names travel as whole 33-byte fields, and text is cut out only when Text is called, so
// bytes behind the zero survive. StoreArchiveName joins the steps: it takes a decoded record's
// text, forms the archive name and files it under the record's number.
constexpr const char* kNameTooLong = "name longer than the 33 bytes of its field";
constexpr const char* kNameHoldsZero = "name holds a zero byte";
}  // namespace

StoredName StoredName::FromText(std::string_view text) {
    if (text.size() > kStoredNameSize) throw CheckedError(std::string(text), kNameTooLong);
    // A zero inside the text would end the name early when Text reads it back.
    if (text.find('\0') != std::string_view::npos) throw CheckedError(std::string(text), kNameHoldsZero);
    // The braces zero all 33 bytes, so a short text is already padded once it is copied in.
    Field field{};
    std::copy(text.begin(), text.end(), field.begin());
    return StoredName(field);
}

std::string StoredName::Text() const {
    const auto end = std::find(field_.begin(), field_.end(), std::uint8_t{0});
    return std::string(field_.begin(), end);
}

namespace {
StoredName NameAt(const std::uint8_t* bytes) {
    StoredName::Field field;
    std::memcpy(field.data(), bytes, kStoredNameSize);
    return StoredName(field);
}
}  // namespace

THashEntry DecodeHashEntry(const std::uint8_t* bytes) {
    THashEntry entry;
    entry.FileName = NameAt(bytes);       //  0: FileName, 33 bytes
    entry.Sct = bytes[33];                // 33: archive number
    entry.Used = bytes[34];               // 34: 0 for an empty slot
    entry.FileOfs = GetI32(bytes + 35);   // 35: offset in the archive
    entry.FileSize = GetI32(bytes + 39);  // 39: length
    // These four bytes end at 47, which is kHashEntrySize, so the record is used up exactly.
    entry.EntryOfs = GetI32(bytes + 43);  // 43: shown by the listing only
    return entry;
}

THAGIndex DecodeHAGIndex(const std::uint8_t* bytes) {
    THAGIndex index;
    index.IndexName = NameAt(bytes);  //  0: IndexName, 33 bytes
    index.IndexNumber = bytes[33];    // 33: archive number
    return index;
}

std::string ArchiveNameOf(std::string_view index_name) {
    std::size_t dot = index_name.find('.');
    // Cut just behind the first dot, so "A.B.DAT" keeps "A." and becomes "A.HAG".
    std::string_view kept = dot == std::string_view::npos ? std::string_view() : index_name.substr(0, dot + 1);
    return std::string(kept) + "HAG";
}

std::string StoreArchiveName(TArchiveTable& archives, const THAGIndex& index) {
    std::string archive_name = ArchiveNameOf(index.IndexName.Text());
    if (index.IndexNumber < archives.size()) archives[index.IndexNumber] = archive_name;
    return archive_name;
}

std::int64_t HAGIndexOffset(std::int32_t entry_count) {
    // Both factors are 64-bit before the multiplication: 50000000 entries give 2350000004, which a
    // signed 32-bit value cannot hold.
    return static_cast<std::int64_t>(kEntryCountSize) + static_cast<std::int64_t>(kHashEntrySize) * entry_count;
}

}  // namespace tharn
