// SPDX-License-Identifier: MIT
// The hash file's writer, over the same model its reader fills (HashModel.h):
// a record read and written back unchanged is the same bytes, the whole
// 33-byte name fields included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/HashModel.h"

namespace tharn {

// The 47 bytes of one entry slot and the 34 bytes of one archive record,
// appended to out.
void PutHashEntry(std::vector<std::uint8_t>& out, const THashEntry& entry);
void PutHAGIndex(std::vector<std::uint8_t>& out, const THAGIndex& index);

// The bytes of a hash file: the slot count, one record per slot, then one
// record per archive. Throws CheckedError on "hash file" for more slots than
// a 32-bit count holds.
std::vector<std::uint8_t> EncodeHashFile(const std::vector<THashEntry>& entries, const std::vector<THAGIndex>& indexes);

// Gives slot (0-based) of the hash file's bytes a new FileOfs and FileSize;
// every other byte stays as it was. Throws CheckedError on "hash file" for a
// slot the bytes do not hold whole.
void SetEntryPlace(std::vector<std::uint8_t>& hash_file, std::size_t slot, std::int32_t file_ofs,
                   std::int32_t file_size);

// A set of HAG archives and the hash file that catalogues them, built up file
// by file. Each archive is a plain sequence of bytes: every file added to it
// is appended at its end, and its slot gives that offset and the length.
//
// What the extractor could not use is refused with a CheckedError that names
// what was to be written (the name, or the archive's IndexName) and why.
class HagCatalogue {
public:
    struct Archive {
        std::uint8_t Number = 0;
        std::string IndexName;  // as stored in its archive record, such as "GLOBAL.DAT"
        std::string FileName;   // ArchiveNameOf(IndexName), such as "GLOBAL.HAG"
        std::vector<std::uint8_t> Bytes;
    };

    // Declares archive number (0 to 9) under index_name, which must name a
    // base ("GLOBAL.DAT", not "NODOT" or ".DAT") so that the extractor has a
    // directory to write into, and fit its field. Refused for a number
    // declared before.
    void AddArchive(std::uint8_t number, const std::string& index_name);
    // Appends data to the declared archive and a used slot that names it.
    // Refused for an unknown archive, a name that does not fit its field, or
    // an archive that would pass 2^31 - 1 bytes.
    void AddFile(std::uint8_t number, const std::string& file_name, const std::vector<std::uint8_t>& data,
                 std::int32_t entry_ofs = 0);
    // Appends an empty slot (a deleted entry); left_over gives what its other
    // fields carry, and its Used is ignored.
    void AddEmptySlot(const THashEntry& left_over = {});

    const std::vector<THashEntry>& Slots() const { return slots_; }
    const std::vector<Archive>& Archives() const { return archives_; }
    // The hash file: every slot in the order added, then one archive record
    // per archive in the order declared.
    std::vector<std::uint8_t> HashFileBytes() const;

private:
    Archive* FindArchive(std::uint8_t number);

    std::vector<THashEntry> slots_;
    std::vector<Archive> archives_;
};

}  // namespace tharn
