// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/Input.h"
#include "common/Limits.h"

namespace tharn {

// The hash file (.has) catalogues the files of the numbered HAG archives:
//   offset 0           entry count N (32-bit signed)
//   offset 4           N THashEntry records of 47 bytes, empty slots included
//   offset 4 + 47 x N  THAGIndex records of 34 bytes up to the end of the file
// All integers are little-endian; records are packed, so the 32-bit fields
// lie at odd offsets and are decoded byte by byte.
inline constexpr std::size_t kStoredNameSize = 33;
inline constexpr std::size_t kEntryCountSize = 4;
inline constexpr std::size_t kHashEntrySize = 47;
inline constexpr std::size_t kHAGIndexSize = 34;

struct THashEntry {
    std::string FileName;        // up to the first zero byte, at most 33 bytes
    std::uint8_t Sct = 0;        // number of the archive that holds the file
    std::uint8_t Used = 0;       // 0: an empty (deleted) slot
    std::int32_t FileOfs = 0;    // offset of the data in the archive
    std::int32_t FileSize = 0;   // length of the data
    std::int32_t EntryOfs = 0;   // only shown in the listing
};

struct THAGIndex {
    std::string IndexName;         // up to the first zero byte, at most 33 bytes
    std::uint8_t IndexNumber = 0;  // the archive number this record names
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

// The offset of the first THAGIndex record for an entry count: 4 + 47 x N in
// 64 bits, negative when N is.
std::int64_t HAGIndexOffset(std::int32_t entry_count);

// The state of one run over a hash file: the file, open for the whole run,
// and the archive table that the first pass fills.
struct HashFile {
    std::unique_ptr<Input> file;
    TArchiveTable archives;
};

// Opens the hash file read-only; false when it cannot be opened.
bool OpenHashFile(HashFile& hash, const std::string& path);

// The first pass: reports the entry count, fills the archive table from the
// THAGIndex records and reports each one on standard output. False (after
// "Error reading hash file") when the file is too short for its entry table.
// Reads and seeks are checked: a file under 4 bytes or a negative entry count
// (whose table would start before the file) throws CheckedError.
bool ReadHashFile(HashFile& hash);

// Reads the next THashEntry at the file's position; throws CheckedError when
// the file ends within it.
THashEntry ReadHashEntry(Input& file);

// Reads the 32-bit entry count at the file's position (checked).
std::int32_t ReadEntryCount(Input& file);

}  // namespace tharn
