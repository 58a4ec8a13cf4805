// SPDX-License-Identifier: MIT
// Finding the folder separators of a path: "/" on every system, and "\" as
// well where the system takes it as one (platform::IsSeparator).
#pragma once

#include <string_view>

#include "common/Platform.h"

namespace tharn {

// The position of the last separator in path, or npos.
inline std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (platform::IsSeparator(path[i - 1])) return i - 1;
    return std::string_view::npos;
}

// The position of the first separator at or after from, or npos.
inline std::size_t NextSeparator(std::string_view path, std::size_t from = 0) {
    for (std::size_t i = from; i < path.size(); ++i)
        if (platform::IsSeparator(path[i])) return i;
    return std::string_view::npos;
}

}  // namespace tharn
