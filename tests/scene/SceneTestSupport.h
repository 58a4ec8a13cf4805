// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/DEFParser.h"
#include "scene/DEFTypes.h"

namespace tharn::test {

// What ParseDEF gave for one text: the code, the diagnostic lines in order,
// the model afterwards, and the text of the exception if one left it (the
// code is then 0).
struct ParseOutcome {
    std::int32_t code = 0;
    std::vector<std::string> lines;
    TDEF model;
    std::string raised;
};

// A scene that no file in the tests describes, to show what a failed parse
// leaves untouched.
TDEF PreviousScene();

// The empty state changed by change.
TDEF EmptyWith(const std::function<void(TDEF&)>& change = {});

// A hotspot with the given edges and every key absent.
THotspot Hotspot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Writes text to a file in a fresh temporary folder and parses it into model;
// an exception is caught and kept in the outcome.
ParseOutcome ParseText(std::string_view text, TDEF model = PreviousScene(),
                       HotspotKeeping keeping = HotspotKeeping::kAll);

// The model's lines joined with end, each line followed by it.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view end);

}  // namespace tharn::test
