// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// Writes one line and the console's line end (platform::ConsoleLineEnd) on
// standard output. A failed write is a checked
// failure (CheckedError on "standard output").
void WriteLine(std::string_view line);

// Writes the bytes as they are on standard output (no line end added);
// checked like WriteLine.
void WriteText(std::string_view text);

// The text with each line end ("\n" not preceded by "\r") as the console's
// (platform::ConsoleLineEnd), so that every line a program prints ends
// alike on Windows.
std::string ConsoleText(std::string_view text);

// Flushes standard output; a failure throws like WriteLine.
void FlushOutput();

}  // namespace tharn
