// SPDX-License-Identifier: MIT
// layerdump's run over one COD file: header check, conversion, BMP writing.
#include "FuzzSupport.h"
#include "common/CheckedError.h"
#include "convert/CODConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = tharn::fuzz::WriteInputFile("layer.cod", data, size);
    tharn::CODConverter converter;
    try {
        tharn::ConvertMatches(path, converter);
    } catch (const tharn::CheckedError&) {
        // A checked failure ends the program with its report: expected.
    }
    return 0;
}
