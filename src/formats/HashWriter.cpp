// SPDX-License-Identifier: MIT
#include "formats/HashWriter.h"

#include <limits>
#include <stdexcept>

#include "common/ByteOrder.h"
#include "common/Limits.h"
#include "formats/HashFile.h"

namespace tharn {

namespace {

void CheckName(const std::string& name) {
    if (name.size() > kStoredNameSize) throw std::invalid_argument("hash file name longer than 33 bytes: " + name);
    if (name.find('\0') != std::string::npos) throw std::invalid_argument("hash file name holds a zero byte");
}

// A name field: the name, then zero bytes up to 33 (none for a 33-byte name).
void PutName(std::vector<std::uint8_t>& out, const std::string& name) {
    CheckName(name);
    out.insert(out.end(), name.begin(), name.end());
    out.resize(out.size() + kStoredNameSize - name.size(), 0);
}

void PutSlot(std::vector<std::uint8_t>& out, const HashSlotRecord& slot) {
    PutName(out, slot.FileName);  //  0: FileName, 33 bytes
    PutU8(out, slot.Sct);         // 33: archive number
    PutU8(out, slot.Used);        // 34: 0 for an empty slot
    PutI32(out, slot.FileOfs);    // 35: offset in the archive
    PutI32(out, slot.FileSize);   // 39: length
    PutI32(out, slot.EntryOfs);   // 43: shown by the listing only
}

void PutIndex(std::vector<std::uint8_t>& out, const HagIndexRecord& index) {
    PutName(out, index.IndexName);  //  0: IndexName, 33 bytes
    PutU8(out, index.IndexNumber);  // 33: archive number
}

}  // namespace

std::vector<std::uint8_t> EncodeHashFile(const std::vector<HashSlotRecord>& slots,
                                         const std::vector<HagIndexRecord>& indexes) {
    if (slots.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("too many hash file slots");
    std::vector<std::uint8_t> out;
    PutI32(out, static_cast<std::int32_t>(slots.size()));  // entry count, empty slots included
    for (const HashSlotRecord& slot : slots) PutSlot(out, slot);
    for (const HagIndexRecord& index : indexes) PutIndex(out, index);
    return out;
}

void HagCatalogue::AddArchive(std::uint8_t number, const std::string& indexName) {
    if (number >= Limits::kArchiveSlots) throw std::invalid_argument("archive number above 9");
    if (FindArchive(number) != nullptr) throw std::invalid_argument("archive number declared twice");
    CheckName(indexName);
    const std::size_t dot = indexName.find('.');
    if (dot == std::string::npos || dot == 0)
        throw std::invalid_argument("archive index name has no base before a '.': " + indexName);
    archives_.push_back(Archive{number, indexName, ArchiveNameOf(indexName), {}});
}

void HagCatalogue::AddFile(std::uint8_t number, const std::string& fileName, const std::vector<std::uint8_t>& data,
                           std::int32_t entryOfs) {
    Archive* archive = FindArchive(number);
    if (archive == nullptr) throw std::invalid_argument("file added to an undeclared archive");
    CheckName(fileName);
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (data.size() > limit - archive->Bytes.size()) throw std::invalid_argument("archive would pass 2^31 - 1 bytes");
    slots_.push_back(HashSlotRecord{fileName, number, 1, static_cast<std::int32_t>(archive->Bytes.size()),
                                    static_cast<std::int32_t>(data.size()), entryOfs});
    archive->Bytes.insert(archive->Bytes.end(), data.begin(), data.end());
}

void HagCatalogue::AddEmptySlot(const HashSlotRecord& leftOver) {
    CheckName(leftOver.FileName);
    HashSlotRecord slot = leftOver;
    slot.Used = 0;
    slots_.push_back(slot);
}

std::vector<std::uint8_t> HagCatalogue::HashFileBytes() const {
    std::vector<HagIndexRecord> indexes;
    for (const Archive& archive : archives_) indexes.push_back(HagIndexRecord{archive.IndexName, archive.Number});
    return EncodeHashFile(slots_, indexes);
}

HagCatalogue::Archive* HagCatalogue::FindArchive(std::uint8_t number) {
    for (Archive& archive : archives_)
        if (archive.Number == number) return &archive;
    return nullptr;
}

}  // namespace tharn
