// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tharn {

// The limits the readers enforce on what a file's header promises. A header
// beyond them is reported as the format's invalid-file answer or as a checked
// failure, as each reader documents; nothing is allocated for it.
struct Limits {
    // The 8-bit BMP writer's row length and row counter are 16-bit.
    static constexpr std::int32_t kMaxImageWidth = 65532;
    static constexpr std::int32_t kMaxImageHeight = 65535;
    // Entries a palette block can hold.
    static constexpr std::int32_t kMaxPaletteEntries = 256;
    // Slots of the hash file's archive table.
    static constexpr int kArchiveSlots = 10;
};

}  // namespace tharn
