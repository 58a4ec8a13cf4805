// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/HashFile.h"

namespace tharn {

// Files are copied through one buffer of this size, block by block, where
// the system cannot copy them itself.
inline constexpr std::size_t kCopyBufferSize = 20480;

// The listing's row of one entry slot, under the heading
// " RealOfs EntryOfs Sct   FileOfs FileSize FileName": the numbers
// right-aligned in columns of 8, 8, 3, 9 and 8 (a longer number is written
// whole and pushes the rest along), then the stored FileName of a used entry
// or "<deleted entry>".
std::string FormatEntryRow(std::uint64_t real_ofs, const THashEntry& entry);

// The second pass over a hash file that ReadHashFile accepted: lists every
// entry slot and copies each used entry's data out of its archive (found in
// archive_directory) into the base-name directory below the current one,
// then writes the summary of files handled and errors. Expected failures
// (an archive that cannot be opened, an output file that cannot be created or
// is refused) are counted; I/O failures throw CheckedError, and the summary
// is then not written.
void ExtractAll(HashFileReader& reader, const TArchiveTable& archives, const std::string& archive_directory);

}  // namespace tharn
