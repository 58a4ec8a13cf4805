// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tharn {

// One slot of a hash file's entry table as it is stored. FileName holds at
// most 33 bytes and no zero byte; a name of 33 bytes fills its field with no
// zero byte behind it. Used 0 marks an empty slot, which still carries all
// its other fields.
struct HashSlotRecord {
    std::string FileName;
    std::uint8_t Sct = 0;
    std::uint8_t Used = 0;
    std::int32_t FileOfs = 0;
    std::int32_t FileSize = 0;
    std::int32_t EntryOfs = 0;
};

// One archive record behind the entry table: the stored name (at most 33
// bytes, no zero byte) and the archive number it names.
struct HagIndexRecord {
    std::string IndexName;
    std::uint8_t IndexNumber = 0;
};

// The bytes of a hash file: the slot count, one 47-byte record per slot, then
// one 34-byte record per archive. Throws std::invalid_argument for a name
// that does not fit its field.
std::vector<std::uint8_t> EncodeHashFile(const std::vector<HashSlotRecord>& slots,
                                         const std::vector<HagIndexRecord>& indexes);

// A set of HAG archives and the hash file that catalogues them, built up file
// by file. Each archive is a plain sequence of bytes: every file added to it
// is appended at its end, and its slot gives that offset and the length.
class HagCatalogue {
public:
    struct Archive {
        std::uint8_t Number = 0;
        std::string IndexName;           // as stored in its archive record, such as "GLOBAL.DAT"
        std::string FileName;            // ArchiveNameOf(IndexName), such as "GLOBAL.HAG"
        std::vector<std::uint8_t> Bytes;
    };

    // Declares archive number (0 to 9) under indexName, which must name a
    // base ("GLOBAL.DAT", not "NODOT" or ".DAT") so that the extractor has a
    // directory to write into. Throws std::invalid_argument otherwise, and for
    // a number declared before.
    void AddArchive(std::uint8_t number, const std::string& indexName);
    // Appends data to the declared archive and a used slot that names it.
    // Throws std::invalid_argument for an unknown archive, a name that does
    // not fit, or an archive that would pass 2^31 - 1 bytes.
    void AddFile(std::uint8_t number, const std::string& fileName, const std::vector<std::uint8_t>& data,
                 std::int32_t entryOfs = 0);
    // Appends an empty slot (a deleted entry); leftOver gives what its other
    // fields carry, and its Used is ignored.
    void AddEmptySlot(const HashSlotRecord& leftOver = {});

    const std::vector<HashSlotRecord>& Slots() const { return slots_; }
    const std::vector<Archive>& Archives() const { return archives_; }
    // The hash file: every slot in the order added, then one archive record
    // per archive in the order declared.
    std::vector<std::uint8_t> HashFileBytes() const;

private:
    Archive* FindArchive(std::uint8_t number);

    std::vector<HashSlotRecord> slots_;
    std::vector<Archive> archives_;
};

}  // namespace tharn
