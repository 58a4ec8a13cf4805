// SPDX-License-Identifier: MIT
#include "convert/TTConvert.h"

#include "common/Console.h"
#include "formats/SaveBMP2.h"

namespace tharn {

namespace {
constexpr const char* kInvalidTTFile = " is not a valid TT file.";
}  // namespace

const char* TTConverter::InvalidFileMessage() const { return kInvalidTTFile; }

void ConvertTT(Input& input, const TTTHeader& header, const std::string& path) {
    WriteLine("Converting " + path + " (" + std::to_string(header.Width) + "x" + std::to_string(header.Height) +
              ") ...");
    TPalette palette = header.Palette;  // the header keeps the bytes as stored
    ScalePalette(palette);
    std::string output_name = StripExtension(path) + ".bmp";
    // Band by band, from the bottom up as the file stores them: the memory is
    // one band of tiles, not the picture.
    TTRowReader rows(input, header);
    SaveBMPBands(output_name, header.Width, header.Height, palette, [&](std::int32_t y) { return rows.Band(y); });
}

}  // namespace tharn
