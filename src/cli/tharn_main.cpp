// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "cli/Tharn.h"
#include "common/CheckedError.h"
#include "common/InterruptCleanup.h"
#include "common/Platform.h"
#include "common/ProgramMain.h"
#include "common/RunInputs.h"
#include "common/Utf8Text.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = tharn::platform::ProgramArguments(argc, argv);
    // A command reads its files before it writes: none of them may be replaced.
    tharn::KeepClosedInputs();
    // An interrupted command leaves no temporary, and a game it was changing
    // in place as it was.
    tharn::CleanUpOnInterrupt();
    return tharn::RunProgram("tharn", [&] {
        try {
            return tharn::cli::RunTharn(arguments);
        } catch (const tharn::CheckedError& error) {
            // The file it names may be one that a file named (an archive of
            // a hash file): shown as tharn shows every such text.
            throw tharn::CheckedError(tharn::EscapeForTerminal(error.File()), tharn::EscapeForTerminal(error.Reason()));
        }
    });
}
