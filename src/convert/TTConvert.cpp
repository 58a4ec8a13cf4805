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
    ImageMemory image = AssembleTilesToImageMemory(input, header);
    SaveBMP(output_name, header.Width, header.Height, palette, image.data());
}

}  // namespace tharn
