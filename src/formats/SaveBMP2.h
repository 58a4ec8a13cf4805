// SPDX-License-Identifier: MIT
// SaveBMP: the 8-bit paletted BMP writer of the three converters.
#pragma once

#include <cstdint>
#include <string>

#include "common/Palette.h"

namespace tharn {

// Writes an uncompressed 8-bit BMP file with the palette and the pixel buffer
// (width x height bytes, top row first), creating or replacing the file. The
// caller keeps 0 <= width <= 65532 and 0 <= height <= 65535. Every failed
// step throws CheckedError; a file of that name is replaced only once the new
// one is complete, so a failure leaves it as it was.
void SaveBMP(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
             const std::uint8_t* pixels);

}  // namespace tharn
