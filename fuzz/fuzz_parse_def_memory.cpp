// SPDX-License-Identifier: MIT
// ParseDEF over any bytes in memory: a code or its conversion error, and the
// same model, code and diagnostic lines when the scene is parsed a second
// time into the model the first parse filled (as the viewer reads again).
#include <cstdlib>
#include <string>
#include <vector>

#include "common/MemoryInput.h"
#include "scene/DEFParser.h"

namespace {

struct Outcome {
    std::int32_t code = 0;
    bool threw = false;
    std::vector<std::string> lines;
};

Outcome Parse(const std::uint8_t* data, std::size_t size, tharn::TDEF& def) {
    tharn::MemoryInput input("scene.def", {data, data + size});
    Outcome outcome;
    try {
        outcome.code = tharn::ParseDEF(input, def, [&](std::string_view line) { outcome.lines.emplace_back(line); });
    } catch (const tharn::DEFConversionError&) {
        outcome.threw = true;
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tharn::TDEF def;
    const Outcome first = Parse(data, size, def);
    if (first.threw) return 0;  // the model is then partly filled
    const tharn::TDEF after_first = def;
    const Outcome second = Parse(data, size, def);
    if (second.threw || second.code != first.code || second.lines != first.lines) std::abort();
    if (first.code == 0 && !(def == after_first)) std::abort();
    return 0;
}
