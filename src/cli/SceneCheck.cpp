// SPDX-License-Identifier: MIT
#include <string_view>

#include "cli/Commands.h"
#include "cli/SceneParseRun.h"
#include "common/Console.h"

namespace tharn::cli {

// Reads FILE as a console program does: the diagnostic lines on standard
// output, the result as the exit status.
int SceneCheck(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw UsageError{"'scene check' takes one argument, FILE"};
    TDEF def;
    std::int32_t result = ParseSceneFile(arguments[0], def, [](std::string_view line) { WriteLine(line); });
    return SceneExitStatus(result);
}

}  // namespace tharn::cli
