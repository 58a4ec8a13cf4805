// SPDX-License-Identifier: MIT
#include "common/Palette.h"

namespace tharn {

// Shifts the first three bytes of each four-byte entry in place, so a second call would shift them
// again.
void ScalePalette(TPalette& palette) {
    for (int entry = 0; entry < kPaletteEntries; ++entry)
        for (int component = 0; component < 3; ++component) {
            std::uint8_t& value = palette[4 * entry + component];
            value = static_cast<std::uint8_t>(value << 2);
        }
}

}  // namespace tharn
