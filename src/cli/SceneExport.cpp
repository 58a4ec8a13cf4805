// SPDX-License-Identifier: MIT
#include <cstdio>
#include <exception>
#include <string_view>

#include "cli/Commands.h"
#include "cli/SceneParseRun.h"
#include "common/Console.h"
#include "scene/DEFExport.h"

namespace tharn::cli {

namespace {

// Standard error is the last place to report anything, so its failures are
// not reported.
void WriteErrorLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

// Reads FILE into the viewer's initial scene and writes the scene text as the
// viewer's Export DEF saves it, each line ended by CR LF. The text is written
// whatever the parse gave, also when it raised: then after the model as it
// stood, the failure is reported as usual.
int SceneExport(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw UsageError{"'scene export' takes one argument, FILE"};
    TDEF def;  // the initial value, not the empty state
    std::int32_t result = 0;
    std::exception_ptr raised;
    try {
        result = ParseSceneFile(arguments[0], def, WriteErrorLine);
    } catch (const std::exception&) {
        raised = std::current_exception();
    }
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    for (std::string& line : lines) WriteLine(line.append("\r"));
    if (raised) std::rethrow_exception(raised);
    return SceneExitStatus(result);
}

}  // namespace tharn::cli
