// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace tharn {

// Writes one line and "\n" on standard output. A failed write is a checked
// failure (CheckedError on "standard output").
void WriteLine(std::string_view line);

// Flushes standard output; a failure throws like WriteLine.
void FlushOutput();

}  // namespace tharn
