// SPDX-License-Identifier: MIT
// The COD image format: its header, the model of a whole file, the reading
// steps layerdump uses and the grey palette it is shown in. Nothing here
// prints; expected failures are verdicts, checked ones throw CheckedError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ImageMemory.h"
#include "common/Input.h"
#include "common/Palette.h"
#include "formats/HeaderVerdict.h"
#include "formats/PixelBand.h"

namespace tharn {

// The 4-byte header of a COD image; the pixels follow it.
inline constexpr std::size_t kCODHeaderSize = 4;

struct TCODHeader {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
};

// A whole COD file, every byte of it: the header and Width x Height pixels,
// top row first. What ReadCODImage fills and EncodeCOD writes.
struct CODImage {
    TCODHeader Header;
    std::vector<std::uint8_t> Pixels;
};

// Reads the header from the start of the input and judges it: kNotThisFormat
// when fewer than 4 bytes were read or the file's size is not exactly
// Width x Height + 4; kTooLarge for a COD file wider than the BMP writer
// takes (65532). The input is then at the first pixel. A device failure
// throws CheckedError.
HeaderVerdict ExamineCODHeader(Input& input, TCODHeader& header);

// The described check: ExamineCODHeader's verdict is kValid.
bool CheckCODHeader(Input& input, TCODHeader& header);

// Reads the Width x Height pixels behind a checked header in one checked
// read into pixels, which has room for them.
void ReadCODPixels(Input& input, const TCODHeader& header, std::uint8_t* pixels);

// The pixels behind a header that passed CheckCODHeader, a band of rows at a
// time, for a converter that writes them row by row: it holds one band of
// about kBandBytes, never the whole picture, and reads each row once when
// rows are asked for from the bottom up. A failed read throws CheckedError.
class CODRowReader {
public:
    static constexpr std::size_t kBandBytes = 256 * 1024;

    CODRowReader(Input& input, const TCODHeader& header);
    // The Width pixels of row y (0 <= y < Height), valid until the next call.
    const std::uint8_t* Row(std::int64_t y);
    // The band of rows that holds row y (0 <= y < Height), read straight
    // from the file into the band; valid until the next call.
    PixelBand Band(std::int64_t y);

private:
    Input& input_;
    std::size_t width_;
    std::int64_t height_;
    std::int64_t rows_per_band_;
    // Page-aligned: the system's copies from the file cache slow down when
    // the destination stands a few bytes ahead of the source in its page,
    // as pixels at byte 4 of the file would in an ordinary heap block.
    std::optional<ImageMemory> band_;
    std::int64_t current_band_ = -1;
};

// The whole file: ExamineCODHeader, then the pixels. On any verdict but
// kValid image is left as it was; a short read throws CheckedError.
HeaderVerdict ReadCODImage(Input& input, CODImage& image);

// The grey palette: the lowest of bits 1 to 7 set in an index, n, gives the
// grey 2^(9 - n) - 1; an index with none of them set is black.
void MakeLayerPalette(TPalette& palette);

}  // namespace tharn
