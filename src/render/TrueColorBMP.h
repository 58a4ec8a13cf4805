// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/Raster.h"

namespace tharn {

inline constexpr std::uint32_t kTrueColorBMPHeaderSize = 54;  // file header 14 + info header 40

// The 54 header bytes of an uncompressed bottom-up 24-bit BMP of the given
// size. Throws CheckedError on file_name when the image data would not fit
// the format's 32-bit sizes.
std::vector<std::uint8_t> TrueColorBMPHeader(const std::string& file_name, std::int32_t width, std::int32_t height);

// Writes the picture as an uncompressed bottom-up 24-bit BMP file, every
// pixel's red, green and blue kept exactly. Creating the file, writing and
// closing it are checked: a failure throws CheckedError. A file of that name
// is replaced only once the new one is complete (FileOutput).
void SaveTrueColorBMP(const std::string& file_name, const Raster& picture);

}  // namespace tharn
