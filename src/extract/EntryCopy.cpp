// SPDX-License-Identifier: MIT
#include "extract/EntryCopy.h"

#include "common/CheckedError.h"
#include "extract/Extract.h"

namespace tharn {

namespace {

constexpr const char* kSeekPastEnd = "seek past the end of the file";

void CopyBlock(Input& archive, FileOutput& output, std::vector<std::uint8_t>& buffer, std::size_t count) {
    archive.ReadExact(buffer.data(), count);
    output.Write(buffer.data(), count);
}

// size div 20480 full blocks, then one block of the rest (possibly empty).
void CopyBlocks(Input& archive, FileOutput& output, std::uint64_t size, std::vector<std::uint8_t>& buffer) {
    for (std::uint64_t block = 0; block < size / kCopyBufferSize; ++block)
        CopyBlock(archive, output, buffer, kCopyBufferSize);
    CopyBlock(archive, output, buffer, static_cast<std::size_t>(size % kCopyBufferSize));
}

}  // namespace

void CopyEntryData(FileInput& archive, std::uint64_t archive_size, FileOutput& output, std::int32_t offset,
                   std::uint32_t size, std::vector<std::uint8_t>& buffer) {
    // A negative offset fails in Seek; an offset past the end is a failure
    // too, as no data can be there.
    archive.Seek(offset);
    const auto start = static_cast<std::uint64_t>(offset);
    if (start > archive_size) throw CheckedError(archive.Name(), kSeekPastEnd);

    // What the block copy would write before it fails: every block that the
    // archive holds in full. An entry smaller than one block is read from the
    // archive's buffer, which holds it and its neighbours, and written at
    // close: one system call where the system's copy would need its own, and
    // a slower one for so few bytes.
    const std::uint64_t available = archive_size - start;
    std::uint64_t whole = size <= available ? size : available / kCopyBufferSize * kCopyBufferSize;
    if (size < kCopyBufferSize) whole = 0;
    output.CopyFrom(archive, start, whole);
    archive.Seek(static_cast<std::int64_t>(start + whole));
    CopyBlocks(archive, output, size - whole, buffer);
}

}  // namespace tharn
