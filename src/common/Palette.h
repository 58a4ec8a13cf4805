// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace tharn {

// 256 entries of blue, green, red, reserved, as a BMP file stores them.
inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteBytes = 4 * kPaletteEntries;
using TPalette = std::array<std::uint8_t, kPaletteBytes>;

// Turns 6-bit colour components into 8-bit ones in place: blue, green and
// red are shifted left by two within their byte (63 gives 252, 64 gives 0);
// the reserved byte is left alone.
void ScalePalette(TPalette& palette);

}  // namespace tharn
