// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "cli/Tharn.h"
#include "common/ProgramMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tharn::RunProgram("tharn", [&] { return tharn::cli::RunTharn(arguments); });
}
