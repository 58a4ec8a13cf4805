// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "common/Platform.h"
#include "common/ProgramMain.h"
#include "extract/Hagunpack.h"

// Collects the arguments through the platform layer and runs hagunpack inside RunProgram, whose
// result becomes the exit code.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments = tharn::platform::ProgramArguments(argc, argv);
    return tharn::RunProgram("hagunpack", [&] { return tharn::RunHagunpack(arguments); });
}
