// SPDX-License-Identifier: MIT
#include "extract/HashListing.h"

#include <string>

#include "common/Console.h"

namespace tharn {

namespace {
// Runs the first pass over the hash file, printing each finding as it is made and filling the
// archive table through which entries are later matched to archives.
constexpr const char* kEntryCountLineEnd = " entries (including empty ones) in hash file";
constexpr const char* kSearchingLine = "Searching for HAG indexes ...";
constexpr const char* kTooShortLine = "Error reading hash file";
constexpr const char* kFoundIndexLine = "Found HAG index #";
}  // namespace

bool ReadHashFile(HashFileReader& reader, TArchiveTable& archives) {
    WriteLine(std::to_string(reader.ReadEntryCount()) + kEntryCountLineEnd);
    WriteLine(kSearchingLine);
    // The table's end is worked out from the count read above, so ReadEntryCount has to come
    // first; the seek made in this call places the first NextHAGIndex.
    if (!reader.FindHAGIndexes()) {
        WriteLine(kTooShortLine);
        return false;
    }
    while (std::optional<THAGIndex> index = reader.NextHAGIndex()) {
        // Numbers without a slot are reported like the others and stored nowhere.
        std::string archive_name = StoreArchiveName(archives, *index);
        WriteLine(kFoundIndexLine + std::to_string(index->IndexNumber) + ": " + archive_name);
    }
    return true;
}

}  // namespace tharn
