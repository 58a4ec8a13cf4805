// SPDX-License-Identifier: MIT
// The values of tharn scene render's options.
#pragma once

#include <cstdint>
#include <string_view>

namespace tharn::cli {

struct Pointer {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// "X,Y": two 32-bit decimal integers, each with an optional "-" (no "+",
// no blanks). Throws UsageError otherwise.
Pointer ParsePointer(std::string_view text);

// "N": a decimal whole number from kMinScale to kMaxScale. Throws UsageError
// otherwise.
int ParseScale(std::string_view text);

}  // namespace tharn::cli
