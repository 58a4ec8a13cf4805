// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tharn {

// The bytes of a COD image: width and height as unsigned 16-bit values, then
// the width x height pixels as they stand (top row first). Throws
// std::invalid_argument for a size above 65535 or a pixel count that is not
// width x height.
std::vector<std::uint8_t> EncodeCOD(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels);

// Writes EncodeCOD's bytes to path; a failure to create or write throws
// CheckedError.
void SaveCOD(const std::string& path, std::uint32_t width, std::uint32_t height,
             const std::vector<std::uint8_t>& pixels);

}  // namespace tharn
