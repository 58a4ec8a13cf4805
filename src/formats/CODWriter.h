// SPDX-License-Identifier: MIT
// The COD writer: a CODImage back to its bytes. Errors follow the rule of
// every writer in src/formats (see TTWriter.h): a model that cannot be
// written is refused with its reason; only SaveCOD's I/O throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "formats/CODFormat.h"

namespace tharn {

// The bytes of the COD file: width and height as unsigned 16-bit values,
// then the pixels as they stand. Refused: Pixels that are not
// Width x Height.
Result<std::vector<std::uint8_t>> EncodeCOD(const CODImage& image);

// Writes EncodeCOD's bytes to path. A refused image writes nothing; a
// failure to create or write throws CheckedError.
Result<void> SaveCOD(const std::string& path, const CODImage& image);

// The CODImage of width x height pixels. Refused: a size above 65535 and a
// pixel count that is not width x height.
Result<CODImage> BuildCODImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels);

// EncodeCOD of BuildCODImage.
Result<std::vector<std::uint8_t>> EncodeCOD(std::uint32_t width, std::uint32_t height,
                                            const std::vector<std::uint8_t>& pixels);

}  // namespace tharn
