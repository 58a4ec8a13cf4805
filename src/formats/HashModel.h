// SPDX-License-Identifier: MIT
// The model of the hash file (.has), the catalogue of the numbered HAG
// archives, as its reader fills it and its writer writes it:
//   offset 0           entry count N (32-bit signed)
//   offset 4           N THashEntry records of 47 bytes, empty slots included
//   offset 4 + 47 x N  THAGIndex records of 34 bytes up to the end of the file
// All integers are little-endian; records are packed, so the 32-bit fields
// lie at odd offsets and are decoded byte by byte. A record holds every byte
// it was read from, so one written back unchanged is the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Limits.h"

namespace tharn {

inline constexpr std::size_t kStoredNameSize = 33;
inline constexpr std::size_t kEntryCountSize = 4;
inline constexpr std::size_t kHashEntrySize = 47;
inline constexpr std::size_t kHAGIndexSize = 34;

// A 33-byte name field as stored. The name is the text up to the first zero
// byte, or all 33 bytes when there is none; what follows the zero is kept too.
class StoredName {
public:
    using Field = std::array<std::uint8_t, kStoredNameSize>;

    // 33 zero bytes: the empty name.
    StoredName() = default;
    explicit StoredName(const Field& field) : field_(field) {}
    // The field a writer stores for text: the text, then zero bytes up to
    // 33 (none for a text of 33 bytes). Throws CheckedError naming the text
    // when it is longer than 33 bytes or holds a zero byte.
    static StoredName FromText(std::string_view text);

    std::string Text() const;
    const Field& Bytes() const { return field_; }
    bool operator==(const StoredName&) const = default;

private:
    Field field_{};
};

struct THashEntry {
    StoredName FileName;
    std::uint8_t Sct = 0;       // number of the archive that holds the file
    std::uint8_t Used = 0;      // 0: an empty (deleted) slot, which still carries every field
    std::int32_t FileOfs = 0;   // offset of the data in the archive
    std::int32_t FileSize = 0;  // length of the data
    std::int32_t EntryOfs = 0;  // only shown in the listing
    bool operator==(const THashEntry&) const = default;
};

struct THAGIndex {
    StoredName IndexName;
    std::uint8_t IndexNumber = 0;  // the archive number this record names
    bool operator==(const THAGIndex&) const = default;
};

// Decode one record from exactly kHashEntrySize / kHAGIndexSize bytes.
THashEntry DecodeHashEntry(const std::uint8_t* bytes);
THAGIndex DecodeHAGIndex(const std::uint8_t* bytes);

// The archive's file name formed from a stored IndexName: everything up to
// and including the first ".", then "HAG" ("ABC.DAT" gives "ABC.HAG", a name
// without a dot gives "HAG").
std::string ArchiveNameOf(std::string_view index_name);

// Archive names by archive number; an empty string is a slot no record set.
using TArchiveTable = std::array<std::string, Limits::kArchiveSlots>;

// Puts the archive name of the record into the slot of its IndexNumber, a
// later record replacing an earlier one; a number without a slot (10 and
// above) is stored nowhere. Gives the archive name.
std::string StoreArchiveName(TArchiveTable& archives, const THAGIndex& index);

// The offset of the first THAGIndex record for an entry count: 4 + 47 x N in
// 64 bits, negative when N is.
std::int64_t HAGIndexOffset(std::int32_t entry_count);

}  // namespace tharn
