// SPDX-License-Identifier: MIT
// spritedump's run over one SS file: the block walk, palettes, frame tables,
// frame decoding and BMP writing.
#include "FuzzSupport.h"
#include "common/CheckedError.h"
#include "convert/SpriteDump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = tharn::fuzz::WriteInputFile("sprites.ss", data, size);
    tharn::SpriteDumpConverter converter;
    try {
        tharn::ConvertMatches(path, converter);
    } catch (const tharn::CheckedError&) {
        // A checked failure ends the program with its report: expected.
    }
    tharn::fuzz::ClearDirectory(tharn::fuzz::WorkDirectory());
    return 0;
}
