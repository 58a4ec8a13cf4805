// SPDX-License-Identifier: MIT
// layerdump's conversion of one COD image: the printing layer over the COD
// reader's two steps (header, then pixels) and the 8-bit BMP writer.
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"
#include "common/Palette.h"
#include "convert/ConverterFrame.h"
#include "formats/CODFormat.h"

namespace tharn {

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
