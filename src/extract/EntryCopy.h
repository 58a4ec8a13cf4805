// SPDX-License-Identifier: MIT
// The copy of one entry's data from its archive into its output file.
#pragma once

#include <cstdint>
#include <vector>

#include "common/FileInput.h"
#include "common/FileOutput.h"

namespace tharn {

// Copies size bytes from offset in the archive. The result, and on a failure
// what is left on disk, is that of the described block copy: size div 20480
// blocks of 20480 bytes, then one of the rest, each read whole and written
// whole, through buffer (20480 bytes). The system copies what it can of the
// blocks the archive holds in full (FileOutput::CopyFrom); the block loop does the rest and finds
// the failure. A negative offset, one past the archive's end and an archive
// that ends within the data throw CheckedError on the archive. archive_size
// is the archive's size, looked at once per run rather than once per entry.
void CopyEntryData(FileInput& archive, std::uint64_t archive_size, FileOutput& output, std::int32_t offset,
                   std::uint32_t size, std::vector<std::uint8_t>& buffer);

}  // namespace tharn
