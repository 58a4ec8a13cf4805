// SPDX-License-Identifier: MIT
#include "archive/DataCopy.h"

#include <algorithm>
#include <vector>

#include "common/CheckedError.h"

namespace tharn {

namespace {

// Large enough that a step costs little, small enough that progress moves.
constexpr std::uint64_t kStepSize = 8u << 20;
constexpr std::size_t kBufferSize = 1u << 20;

}  // namespace

void WriteData(const platform::Handle& to, const std::string& to_name, const void* data, std::size_t count) {
    std::size_t done = 0;
    if (int error = platform::WriteAll(to, data, count, done)) throw CheckedError(to_name, SystemReason(error));
}

void CopyData(FileInput& source, std::uint64_t offset, std::uint64_t count, const platform::Handle& to,
              const std::string& to_name, const CopyStep& step) {
    std::uint64_t copied = 0;
    bool kernel = true;
    while (kernel && copied < count) {
        std::size_t done = 0;
        const int error = platform::CopyRange(source.SystemHandle(), offset + copied, to,
                                              static_cast<std::size_t>(std::min(count - copied, kStepSize)), done);
        if (error == platform::kCopyUnsupported || (error == 0 && done == 0)) break;
        // A failure of the copy itself may be the reader's or the writer's;
        // the buffer loop below finds which and names it.
        if (error != 0) break;
        copied += done;
        if (step) step(done);
    }
    if (copied == count) return;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, kBufferSize)));
    source.Seek(static_cast<std::int64_t>(offset + copied));
    while (copied < count) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, buffer.size()));
        source.ReadExact(buffer.data(), part);
        WriteData(to, to_name, buffer.data(), part);
        copied += part;
        if (step) step(part);
    }
}

}  // namespace tharn
