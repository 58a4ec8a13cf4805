// SPDX-License-Identifier: MIT
#include "comparison/ByteComparison.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tharn {

namespace {

// Large enough that the reads, not the calls, take the time.
constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

std::optional<std::uint64_t> FirstDifference(std::span<const std::uint8_t> old_bytes,
                                             std::span<const std::uint8_t> new_bytes) {
    const std::size_t common = std::min(old_bytes.size(), new_bytes.size());
    // memcmp may not be handed the null data of an empty span, even for 0 bytes.
    if (common == 0 || std::memcmp(old_bytes.data(), new_bytes.data(), common) == 0) {
        if (old_bytes.size() == new_bytes.size()) return std::nullopt;
        return common;
    }
    const auto [old_at, new_at] = std::mismatch(old_bytes.begin(), old_bytes.begin() + static_cast<std::ptrdiff_t>(common),
                                                new_bytes.begin());
    return static_cast<std::uint64_t>(old_at - old_bytes.begin());
}

std::optional<std::uint64_t> FirstDifference(Input& old_bytes, Input& new_bytes) {
    old_bytes.Seek(0);
    new_bytes.Seek(0);
    // Blocks no larger than the entries need: most are far smaller than
    // one, and a run compares thousands of them.
    const std::uint64_t larger = std::max(old_bytes.Size(), new_bytes.Size());
    const std::size_t block = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, larger + 1));
    std::vector<std::uint8_t> old_block(block);
    std::vector<std::uint8_t> new_block(block);
    std::uint64_t offset = 0;
    for (;;) {
        const std::size_t old_count = old_bytes.ReadSome(old_block.data(), old_block.size());
        const std::size_t new_count = new_bytes.ReadSome(new_block.data(), new_block.size());
        const std::optional<std::uint64_t> differs =
            FirstDifference(std::span(old_block.data(), old_count), std::span(new_block.data(), new_count));
        if (differs) return offset + *differs;
        if (old_count < old_block.size()) return std::nullopt;
        offset += old_count;
    }
}

}  // namespace tharn
