// SPDX-License-Identifier: MIT
// ParseDEF on any bytes: it returns a code or throws its conversion or I/O
// error, and never touches memory it should not.
#include <exception>
#include <string_view>

#include "FuzzSupport.h"
#include "scene/DEFParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = tharn::fuzz::WriteInputFile("scene.def", data, size);
    tharn::TDEF def;
    std::size_t lines = 0;
    try {
        tharn::ParseDEF(path, def, [&](std::string_view) { ++lines; });
    } catch (const std::exception&) {
        // A numeral the raising conversion rejects: an expected outcome.
    }
    return 0;
}
