// SPDX-License-Identifier: MIT
// The bytes of a mod's member: an entry's new data compressed with zstd,
// either against the game's own bytes of the entry (zstd's prefix, "patch
// from": a few changed bytes cost a few bytes, and no stretch of the game's
// data is carried) or alone where that is not smaller.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Result.h"

namespace tharn {

struct EncodedEntry {
    std::vector<std::uint8_t> bytes;
    bool delta = false;  // compressed against the old bytes
};

// Throws CheckedError("zstd", ...) only when the library fails, which it
// does not on memory it has.
EncodedEntry EncodeEntry(const std::vector<std::uint8_t>& old_bytes, const std::vector<std::uint8_t>& new_bytes);

// The new data of a member that declares new_size bytes; old_bytes is the
// prefix of a delta member and ignored otherwise. Never holds more than
// new_size bytes: a member that decodes to more or fewer, one that is not one
// whole zstd frame, and one that asks for a window larger than the two sizes
// need are refused.
Result<std::vector<std::uint8_t>> DecodeEntry(const std::vector<std::uint8_t>& member, bool delta,
                                              const std::vector<std::uint8_t>& old_bytes, std::uint64_t new_size);

}  // namespace tharn
