// SPDX-License-Identifier: MIT
#include "formats/HashWriter.h"

#include <algorithm>
#include <limits>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/Limits.h"

namespace tharn {

namespace {

// Turns entry slots and archive records into the bytes of a hash file, and builds archives in
// memory together with the slots that point into them. An archive has to be declared before files
// can be added to it, because each file goes onto the end of that archive's bytes and its slot
// records where it landed. HashFileBytes converts the archives to index records and hands them,
// with the slots, to the encoder. SetEntryPlace works on bytes already encoded and overwrites one
// slot's offset and length in place.
constexpr const char* kHashFile = "hash file";
constexpr const char* kTooManySlots = "more entry slots than a 32-bit count holds";
constexpr const char* kNumberWithoutSlot = "archive number above 9";
constexpr const char* kNumberTaken = "archive number declared twice";
constexpr const char* kNoBaseName = "archive index name has no base before a '.'";
constexpr const char* kUndeclaredArchive = "file added to an undeclared archive";
constexpr const char* kArchiveTooLarge = "archive would pass 2^31 - 1 bytes";

void PutName(std::vector<std::uint8_t>& out, const StoredName& name) {
    out.insert(out.end(), name.Bytes().begin(), name.Bytes().end());
}

}  // namespace

void SetEntryPlace(std::vector<std::uint8_t>& hash_file, std::size_t slot, std::int32_t file_ofs,
                   std::int32_t file_size) {
    // With a 33-byte name this is 35, the offset at which PutHashEntry writes FileOfs; the two
    // have to change together.
    constexpr std::size_t kFileOfsAt = kStoredNameSize + 2;  // after FileName, Sct and Used
    // The min keeps the subtraction from wrapping when the buffer is shorter than the count field;
    // the quotient is then 0 and slot 0 is refused too.
    if (slot >= (hash_file.size() - std::min(hash_file.size(), kEntryCountSize)) / kHashEntrySize)
        throw CheckedError("hash file", "no entry slot " + std::to_string(slot));
    std::vector<std::uint8_t> place;
    PutI32(place, file_ofs);
    PutI32(place, file_size);
    // For slot 1 the eight bytes start at 4 + 47 + 35 = 86, and FileSize follows FileOfs directly.
    std::copy(place.begin(), place.end(),
              hash_file.begin() + static_cast<std::ptrdiff_t>(kEntryCountSize + slot * kHashEntrySize + kFileOfsAt));
}

void PutHashEntry(std::vector<std::uint8_t>& out, const THashEntry& entry) {
    PutName(out, entry.FileName);  //  0: FileName, 33 bytes
    PutU8(out, entry.Sct);         // 33: archive number
    PutU8(out, entry.Used);        // 34: 0 for an empty slot
    PutI32(out, entry.FileOfs);    // 35: offset in the archive
    PutI32(out, entry.FileSize);   // 39: length
    PutI32(out, entry.EntryOfs);   // 43: shown by the listing only
}

void PutHAGIndex(std::vector<std::uint8_t>& out, const THAGIndex& index) {
    PutName(out, index.IndexName);  //  0: IndexName, 33 bytes
    PutU8(out, index.IndexNumber);  // 33: archive number
}

std::vector<std::uint8_t> EncodeHashFile(const std::vector<THashEntry>& entries, const std::vector<THAGIndex>& indexes) {
    // Must come before the cast below, which would turn a larger count into a wrong or negative
    // number.
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw CheckedError(kHashFile, kTooManySlots);
    std::vector<std::uint8_t> out;
    out.reserve(kEntryCountSize + kHashEntrySize * entries.size() + kHAGIndexSize * indexes.size());
    PutI32(out, static_cast<std::int32_t>(entries.size()));  // entry count, empty slots included
    for (const THashEntry& entry : entries) PutHashEntry(out, entry);
    for (const THAGIndex& index : indexes) PutHAGIndex(out, index);
    return out;
}

void HagCatalogue::AddArchive(std::uint8_t number, const std::string& index_name) {
    if (number >= Limits::kArchiveSlots) throw CheckedError(index_name, kNumberWithoutSlot);
    // AddFile finds an archive by number alone and takes the first match, so a second one with the
    // same number could not be reached.
    if (FindArchive(number) != nullptr) throw CheckedError(index_name, kNumberTaken);
    // The result is dropped; the call is here for its exception, so that a bad name fails now and
    // not later in HashFileBytes.
    StoredName::FromText(index_name);  // refuses a name that does not fit
    // The first dot counts: "A.B.DAT" has the base "A", while ".DAT" gives position 0 and is
    // refused.
    const std::size_t dot = index_name.find('.');
    if (dot == std::string::npos || dot == 0) throw CheckedError(index_name, kNoBaseName);
    archives_.push_back(Archive{number, index_name, ArchiveNameOf(index_name), {}});
}

void HagCatalogue::AddFile(std::uint8_t number, const std::string& file_name, const std::vector<std::uint8_t>& data,
                           std::int32_t entry_ofs) {
    Archive* archive = FindArchive(number);
    if (archive == nullptr) throw CheckedError(file_name, kUndeclaredArchive);
    THashEntry entry;
    entry.FileName = StoredName::FromText(file_name);
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // Written as a subtraction so that no sum can overflow; an archive of 2147483640 bytes accepts
    // at most 7 more.
    if (data.size() > limit - archive->Bytes.size()) throw CheckedError(file_name, kArchiveTooLarge);
    entry.Sct = number;
    entry.Used = 1;
    // Taken before the data is appended, so the old length is the new file's offset.
    entry.FileOfs = static_cast<std::int32_t>(archive->Bytes.size());
    entry.FileSize = static_cast<std::int32_t>(data.size());
    entry.EntryOfs = entry_ofs;
    slots_.push_back(entry);
    archive->Bytes.insert(archive->Bytes.end(), data.begin(), data.end());
}

void HagCatalogue::AddEmptySlot(const THashEntry& left_over) {
    THashEntry slot = left_over;
    slot.Used = 0;
    slots_.push_back(slot);
}

std::vector<std::uint8_t> HagCatalogue::HashFileBytes() const {
    std::vector<THAGIndex> indexes;
    for (const Archive& archive : archives_)
        indexes.push_back(THAGIndex{StoredName::FromText(archive.IndexName), archive.Number});
    return EncodeHashFile(slots_, indexes);
}

// The pointer refers into archives_ and is good only until the next AddArchive, which may move the
// elements.
HagCatalogue::Archive* HagCatalogue::FindArchive(std::uint8_t number) {
    for (Archive& archive : archives_)
        if (archive.Number == number) return &archive;
    return nullptr;
}

}  // namespace tharn
