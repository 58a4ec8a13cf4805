// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"
#include "common/Palette.h"
#include "convert/ConverterFrame.h"

namespace tharn {

// The 4-byte header of a COD image; the pixels follow it.
inline constexpr std::size_t kCODHeaderSize = 4;

struct TCODHeader {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
};

// Reads the header from the start of the input. True when all 4 bytes were
// read, the file's size is exactly Width x Height + 4 and the width is one
// the BMP writer takes (at most 65532); the input is then at the first pixel.
// A device failure throws CheckedError.
bool CheckCODHeader(Input& input, TCODHeader& header);

// The grey palette: the lowest of bits 1 to 7 set in an index, n, gives the
// grey 2^(9 - n) - 1; an index with none of them set is black.
void MakeLayerPalette(TPalette& palette);

// Reads the width x height pixels in one checked read and writes them with
// the palette as the BMP file output_name.
void ConvertCOD(Input& input, std::uint16_t width, std::uint16_t height, TPalette palette,
                const std::string& output_name);

// What layerdump plugs into the converter frame: the "Converting" line, the
// grey palette and ConvertCOD into StripExtension(path) + ".bmp".
class CODConverter final : public Converter {
public:
    bool CheckHeader(Input& input) override { return CheckCODHeader(input, header_); }
    const char* InvalidFileMessage() const override;
    void Convert(Input& input, const std::string& path) override;

private:
    TCODHeader header_;
};

}  // namespace tharn
