// SPDX-License-Identifier: MIT
// A small game on disk for the catalogue's tests: a hash file and the
// archives it names, built from a list of entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/HashRecords.h"
#include "support/TestSupport.h"

namespace tharn::test {

struct GameEntry {
    std::string stored_name;
    std::uint8_t archive = 0;
    Bytes bytes;
    std::uint8_t used = 1;
};

struct GameArchive {
    std::uint8_t number = 0;
    std::string index_name;  // "GLOBAL.000" names GLOBAL.HAG
    std::string file_name;   // the name on disk; empty: not written
};

// Writes each archive's entries one after another, with a 3-byte gap before
// each so that offsets are not zero, and the hash file that indexes them.
inline void WriteGame(const std::filesystem::path& hash_file, const std::vector<GameArchive>& archives,
                      const std::vector<GameEntry>& entries) {
    std::map<std::uint8_t, Bytes> contents;
    Bytes hash;
    PutI32(hash, static_cast<std::int32_t>(entries.size()));
    for (const GameEntry& entry : entries) {
        Bytes& archive = contents[entry.archive];
        archive.insert(archive.end(), 3, 0xEE);
        const auto offset = static_cast<std::int32_t>(archive.size());
        archive.insert(archive.end(), entry.bytes.begin(), entry.bytes.end());
        Bytes record = EntryRecord(entry.stored_name, entry.archive, entry.used, offset,
                                   static_cast<std::int32_t>(entry.bytes.size()), 0);
        hash.insert(hash.end(), record.begin(), record.end());
    }
    for (const GameArchive& archive : archives) {
        Bytes record = IndexRecord(archive.index_name, archive.number);
        hash.insert(hash.end(), record.begin(), record.end());
        if (!archive.file_name.empty())
            WriteFileBytes(hash_file.parent_path() / archive.file_name, contents[archive.number]);
    }
    WriteFileBytes(hash_file, hash);
}

}  // namespace tharn::test
