// SPDX-License-Identifier: MIT
#include "common/MemoryInput.h"

#include <algorithm>
#include <cstring>

namespace tharn {

// Serves reads by copying out of the held bytes; an offset at or past the end gives 0, before the
// subtraction could wrap.
std::size_t MemoryInput::DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) {
    if (offset >= bytes_.size()) return 0;
    std::size_t take = std::min<std::uint64_t>(capacity, bytes_.size() - offset);
    std::memcpy(destination, bytes_.data() + offset, take);
    return take;
}

}  // namespace tharn
