// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "cli/Tharn.h"
#include "common/Platform.h"
#include "common/ProgramMain.h"
#include "common/RunInputs.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = tharn::platform::ProgramArguments(argc, argv);
    // A command reads its files before it writes: none of them may be replaced.
    tharn::KeepClosedInputs();
    return tharn::RunProgram("tharn", [&] { return tharn::cli::RunTharn(arguments); });
}
