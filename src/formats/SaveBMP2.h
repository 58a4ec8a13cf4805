// SPDX-License-Identifier: MIT
// SaveBMP: the 8-bit paletted BMP writer of the three converters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/Palette.h"
#include "formats/PixelBand.h"

namespace tharn {

// Writes an uncompressed 8-bit BMP file with the palette and the pixel buffer
// (width x height bytes, top row first), creating or replacing the file. The
// caller keeps 0 <= width <= 65532 and 0 <= height <= 65535. Every failed
// step throws CheckedError; a file of that name is replaced only once the new
// one is complete, so a failure leaves it as it was.
void SaveBMP(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
             const std::uint8_t* pixels);

// Gives a band of rows that holds picture row y (0 the top row). Asked
// from the bottom row up, as the file stores them, each time with the
// lowest row not yet written; the pixels need to stay valid only until the
// next call.
using BMPBandSource = std::function<PixelBand(std::int32_t y)>;

// SaveBMP with the pixels asked for a band at a time, for a converter that
// never holds the whole picture; the rows of each band go to the file
// straight from the band. The file is created before the first band is
// asked for; a band source that throws leaves an old file as it was, and
// a band that does not hold the row asked for throws CheckedError.
void SaveBMPBands(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
                  const BMPBandSource& bands);

// Gives the width pixels of picture row y (0 the top row). Asked once for
// each row, from the bottom row up, as the file stores them; the bytes need
// to stay valid only until the next call.
using BMPRowSource = std::function<const std::uint8_t*(std::int32_t y)>;

// SaveBMP with the pixels asked for row by row, for a converter that never
// holds the whole picture. The file is created before the first row is asked
// for; a row source that throws leaves an old file as it was.
void SaveBMPRows(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
                 const BMPRowSource& rows);

}  // namespace tharn
