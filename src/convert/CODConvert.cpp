// SPDX-License-Identifier: MIT
#include "convert/CODConvert.h"

#include "common/Console.h"
#include "formats/SaveBMP2.h"

namespace tharn {

namespace {
constexpr const char* kInvalidCODFile = " is not a valid COD file.";
}  // namespace

void ConvertCOD(Input& input, std::uint16_t width, std::uint16_t height, TPalette palette,
                const std::string& output_name) {
    // Band by band, from the bottom up as the file stores them: the memory is
    // one band of rows, not the picture.
    CODRowReader rows(input, TCODHeader{width, height});
    SaveBMPBands(output_name, width, height, palette, [&](std::int32_t y) { return rows.Band(y); });
}

const char* CODConverter::InvalidFileMessage() const { return kInvalidCODFile; }

void CODConverter::Convert(Input& input, const std::string& path) {
    WriteLine("Converting " + path + " (" + std::to_string(header_.Width) + "x" + std::to_string(header_.Height) +
              ") ...");
    TPalette palette{};
    MakeLayerPalette(palette);
    ConvertCOD(input, header_.Width, header_.Height, palette, StripExtension(path) + ".bmp");
}

}  // namespace tharn
