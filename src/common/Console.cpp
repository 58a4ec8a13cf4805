// SPDX-License-Identifier: MIT
#include "common/Console.h"

#include <cerrno>
#include <cstdio>

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

namespace {
// Writes to standard output through C stdio and turns a failed write into a CheckedError. The
// error text comes from errno, so this must be called right after the failing call. Output may be
// buffered, so some failures show only in FlushOutput.
[[noreturn]] void ThrowOutputError() { throw CheckedError("standard output", SystemReason(errno)); }
}  // namespace

void WriteLine(std::string_view line) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) ThrowOutputError();
    if (std::fputs(platform::ConsoleLineEnd(), stdout) == EOF) ThrowOutputError();
}

void WriteText(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) ThrowOutputError();
}

std::string ConsoleText(std::string_view text) {
    const std::string_view line_end = platform::ConsoleLineEnd();
    if (line_end == "\n") return std::string(text);
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "\n" after "\r" is copied as it is, so a "\r\n" already in the text does not get a
        // second "\r".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += line_end;
        else
            converted += text[i];
    }
    return converted;
}

void FlushOutput() {
    if (std::fflush(stdout) != 0) ThrowOutputError();
}

}  // namespace tharn
