// SPDX-License-Identifier: MIT
#include "common/ProgramMain.h"

#include <cstdio>
#include <exception>
#include <new>

#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/Platform.h"

namespace tharn {

namespace {
int Fail(const char* program, const char* text) {
    // Buffered output goes out before the report, so the message follows what the program had
    // already printed when both streams reach one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s%s", program, text, platform::ConsoleLineEnd());
    return 1;
}
}  // namespace

int RunProgram(const char* program, const std::function<int()>& body) {
    platform::PrepareConsole();
    platform::KeepRunningPastFileSizeLimit();
    try {
        int status = body();
        // Inside the try, so an exception thrown while flushing is reported too, and the body's
        // status gives way to 1.
        FlushOutput();
        return status;
    } catch (const CheckedError& error) {
        return Fail(program, error.what());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to stand before the
        // general one.
        return Fail(program, "out of memory");
    } catch (const std::exception& error) {
        return Fail(program, error.what());
    }
}

}  // namespace tharn
