// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "common/ProgramMain.h"
#include "extract/Hagunpack.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tharn::RunProgram("hagunpack", [&] { return tharn::RunHagunpack(arguments); });
}
