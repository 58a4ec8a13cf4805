// SPDX-License-Identifier: MIT
// Where two entries' bytes first differ, the one test every entry gets
// before its format is looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/Input.h"

namespace tharn {

// The offset of the first byte that differs, the shorter one's size when
// one is the start of the other, nullopt when they are equal. Reads both
// from their start in blocks, never more than one block of each at a time;
// a failed read throws CheckedError.
std::optional<std::uint64_t> FirstDifference(Input& old_bytes, Input& new_bytes);
std::optional<std::uint64_t> FirstDifference(std::span<const std::uint8_t> old_bytes,
                                             std::span<const std::uint8_t> new_bytes);

}  // namespace tharn
