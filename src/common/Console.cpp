// SPDX-License-Identifier: MIT
#include "common/Console.h"

#include <cerrno>
#include <cstdio>

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

namespace {
// Writes to the C stream stdout and turns a failed call into a CheckedError, reading errno before
// another call can change it. Bytes may wait in the stream's buffer, so a failure may show only at
// FlushOutput.
[[noreturn]] void ThrowOutputError() { throw CheckedError("standard output", SystemReason(errno)); }
}  // namespace

void WriteLine(std::string_view line) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) ThrowOutputError();
    if (std::fputs(platform::ConsoleLineEnd(), stdout) == EOF) ThrowOutputError();
}

void WriteText(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) ThrowOutputError();
}

void FlushOutput() {
    if (std::fflush(stdout) != 0) ThrowOutputError();
}

}  // namespace tharn
