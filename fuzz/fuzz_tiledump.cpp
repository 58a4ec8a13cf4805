// SPDX-License-Identifier: MIT
// tiledump's run over one TT file: header check, tile assembly, BMP writing.
#include "FuzzSupport.h"
#include "common/CheckedError.h"
#include "convert/TTConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = tharn::fuzz::WriteInputFile("picture.tt", data, size);
    tharn::TTConverter converter;
    try {
        tharn::ConvertMatches(path, converter);
    } catch (const tharn::CheckedError&) {
        // A checked failure ends the program with its report: expected.
    }
    return 0;
}
