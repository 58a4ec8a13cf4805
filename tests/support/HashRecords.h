// SPDX-License-Identifier: MIT
// Hash file records as bytes, field by field, for the extractor's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/ByteOrder.h"
#include "support/TestSupport.h"

namespace tharn::test {

// A stored name: the text, zero-padded (or cut) to 33 bytes.
inline Bytes StoredName(const std::string& name) {
    Bytes field(name.begin(), name.end());
    field.resize(33, 0);
    return field;
}

inline Bytes EntryRecord(const std::string& file_name, std::uint8_t sct, std::uint8_t used, std::int32_t file_ofs,
                         std::int32_t file_size, std::int32_t entry_ofs) {
    Bytes record = StoredName(file_name);  // FileName, zero-padded to 33
    PutU8(record, sct);                    // Sct
    PutU8(record, used);                   // Used
    PutI32(record, file_ofs);              // FileOfs
    PutI32(record, file_size);             // FileSize
    PutI32(record, entry_ofs);             // EntryOfs
    return record;
}

inline Bytes IndexRecord(const std::string& index_name, std::uint8_t index_number) {
    Bytes record = StoredName(index_name);  // IndexName, zero-padded to 33
    PutU8(record, index_number);            // IndexNumber
    return record;
}

// The parts laid one after another, as a file holds them.
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A 32-bit little-endian field, such as the entry count.
inline Bytes Le32Bytes(std::int32_t value) {
    Bytes bytes;
    PutI32(bytes, value);
    return bytes;
}

}  // namespace tharn::test
