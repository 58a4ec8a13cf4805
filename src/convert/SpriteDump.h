// SPDX-License-Identifier: MIT
// spritedump's conversion of one SS file: the printing layer over the
// step-wise SS reader (formats/SSReader.h) and the 8-bit BMP writer.
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"
#include "common/Palette.h"
#include "convert/ConverterFrame.h"
#include "formats/SSReader.h"

namespace tharn {

// spritedump: every frame of every sprite block of an SS file becomes a BMP
// file of its own, base + "#" + frame number + ".bmp", beside the input. The
// steps write their lines on standard output, each before the reading step
// it announces; every failure other than a failed header check throws
// CheckedError, so the lines before it stay the only ones.

// Reads the 8-byte file header; true when all 8 bytes are there and begin with
// "SS4M". The read position is then at the first block.
bool CheckSSHeader(Input& input);

// The conversion of a checked file: the "Analyzing " line, then the walk over
// its blocks up to the end of the file.
void AnalyzeFile(Input& input, const std::string& path);

// A palette block: its line, then the block read into palette.
void ReadPalette(SSReader& reader, const TBlockHeader& header, TPalette& palette);

// A sprite block of block_size bytes: its frames, drawn with palette as it
// stood when the block began.
void ConvertSprites(SSReader& reader, const std::string& path, std::int32_t block_size, TPalette palette);

// A block of any other type: its line, then the block skipped by its size.
void SkipBlock(SSReader& reader, const TBlockHeader& header);

// The number in decimal with '0' put in front up to digit_count characters.
std::string PadNumber(std::int32_t number, std::uint8_t digit_count);

// What spritedump plugs into the converter frame.
class SpriteDumpConverter final : public Converter {
public:
    bool CheckHeader(Input& input) override { return CheckSSHeader(input); }
    const char* InvalidFileMessage() const override;
    void Convert(Input& input, const std::string& path) override { AnalyzeFile(input, path); }
};

}  // namespace tharn
