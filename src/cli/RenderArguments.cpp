// SPDX-License-Identifier: MIT
#include "cli/RenderArguments.h"

#include <charconv>
#include <string>

#include "cli/CommandSet.h"
#include "render/ScaleRaster.h"

namespace tharn::cli {

namespace {

// The whole text has to be used up: "12x" stops at the x, " 5" matches nothing and 2147483648 is
// out of range. On false the value may still have been written, as 12 is for "12x", so a caller
// must not use it then.
bool ParseDecimal(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.front() == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Pointer ParsePointer(std::string_view text) {
    // The split is at the first comma, so "3,4,5" leaves "4,5" as the second part, which
    // ParseDecimal refuses.
    const std::size_t comma = text.find(',');
    Pointer pointer;
    if (comma == std::string_view::npos || !ParseDecimal(text.substr(0, comma), pointer.x) ||
        !ParseDecimal(text.substr(comma + 1), pointer.y))
        throw UsageError{"--pointer takes X,Y, two 32-bit integers, not '" + std::string(text) + "'"};
    return pointer;
}

int ParseScale(std::string_view text) {
    std::int32_t scale = 0;
    // The range is tested last because scale holds a parsed number only once ParseDecimal has
    // returned true.
    if (text.empty() || text.front() == '-' || !ParseDecimal(text, scale) || scale < kMinScale || scale > kMaxScale)
        throw UsageError{"--scale takes N, a whole number from " + std::to_string(kMinScale) + " to " +
                         std::to_string(kMaxScale) + ", not '" + std::string(text) + "'"};
    return scale;
}

}  // namespace tharn::cli
