// SPDX-License-Identifier: MIT
#include "convert/TTConvert.h"

#include "common/Console.h"
#include "formats/SaveBMP2.h"

namespace tharn {

namespace {
constexpr const char* kInvalidTTFile = " is not a valid TT file.";
}  // namespace

const char* TTConverter::InvalidFileMessage() const { return kInvalidTTFile; }

void ConvertTT(Input& input, TTTHeader& header, const std::string& path) {
    WriteLine("Converting " + path + " (" + std::to_string(header.Width) + "x" + std::to_string(header.Height) +
              ") ...");
    ScalePalette(header.Palette);
    std::string output_name = StripExtension(path) + ".bmp";
    ImageMemory image = AssembleTilesToImageMemory(input, header);
    SaveBMP(output_name, header.Width, header.Height, header.Palette, image.data());
}

}  // namespace tharn
