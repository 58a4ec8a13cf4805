// SPDX-License-Identifier: MIT
// A count and its noun as the toolkit's messages write them: "1 file", "2 files".
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace tharn {

// Any integer type, so that a negative size read from a file ("-1 bytes")
// is shown as it is.
template <std::integral Count>
std::string Counted(Count count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "93216 -> 93216 bytes", "2 -> 1 byte": the unit goes with the new size.
inline std::string SizeChange(std::int64_t old_size, std::int64_t new_size) {
    return std::to_string(old_size) + " -> " + std::to_string(new_size) + (new_size == 1 ? " byte" : " bytes");
}

}  // namespace tharn
