// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "common/Platform.h"
#include "common/ProgramMain.h"
#include "extract/Hagunpack.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = tharn::platform::ProgramArguments(argc, argv);
    // HASHFILE ARCHIVE-DIR: the folder as it was typed, whatever the runtime
    // made of a separator before its closing quote.
    if (arguments.size() >= 2) arguments[1] = tharn::platform::FolderArgument(arguments[1]);
    return tharn::RunProgram("hagunpack", [&] { return tharn::RunHagunpack(arguments); });
}
