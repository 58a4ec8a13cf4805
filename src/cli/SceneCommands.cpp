// SPDX-License-Identifier: MIT
// tharn scene: check, export and render a scene definition file.
#include "cli/SceneCommands.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "cli/SceneParseRun.h"
#include "common/Console.h"
#include "common/Windows1252.h"
#include "render/OpenScene.h"
#include "render/SceneMessages.h"
#include "render/ScenePicture.h"
#include "render/TrueColorBMP.h"
#include "scene/BackgroundName.h"
#include "scene/DEFExport.h"

namespace tharn::cli {

// Reads FILE as a console program does: the diagnostic lines on standard
// output, the result as the exit status.
int SceneCheck(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw UsageError{"'scene check' takes one argument, FILE"};
    TDEF def;
    std::int32_t result = ParseSceneFile(arguments[0], def, [](std::string_view line) { WriteLine(line); });
    return SceneExitStatus(result);
}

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
    WriteText(DEFFileText(lines));
    if (raised) std::rethrow_exception(raised);
    return SceneExitStatus(result);
}

namespace {

struct Pointer {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct RenderRequest {
    std::string scene_file;
    std::string output_file;
    OverlaySwitches switches;
    std::optional<Pointer> pointer;
};

bool ParseCoordinate(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.front() == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

Pointer ParsePointer(std::string_view text) {
    const std::size_t comma = text.find(',');
    Pointer pointer;
    if (comma == std::string_view::npos || !ParseCoordinate(text.substr(0, comma), pointer.x) ||
        !ParseCoordinate(text.substr(comma + 1), pointer.y))
        throw UsageError{"--pointer takes X,Y, two 32-bit integers, not '" + std::string(text) + "'"};
    return pointer;
}

// The check box that each flag stands for.
bool* SwitchOf(OverlaySwitches& switches, std::string_view flag) {
    if (flag == "--rails") return &switches.draw_rails;
    if (flag == "--hotspots") return &switches.draw_hotspots;
    if (flag == "--facings") return &switches.draw_facings;
    if (flag == "--feet") return &switches.draw_feet;
    if (flag == "--active-hotspots") return &switches.active_hotspots;
    if (flag == "--active-facings") return &switches.active_facings;
    if (flag == "--active-feet") return &switches.active_feet;
    return nullptr;
}

RenderRequest ParseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) throw UsageError{"'scene render' needs FILE and OUT.bmp"};
    RenderRequest request;
    request.scene_file = arguments[0];
    request.output_file = arguments[1];
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "--pointer") {
            if (request.pointer) throw UsageError{"--pointer given twice"};
            if (i + 1 == arguments.size()) throw UsageError{"--pointer needs X,Y"};
            request.pointer = ParsePointer(arguments[++i]);
            continue;
        }
        bool* box = SwitchOf(request.switches, flag);
        if (box == nullptr) throw UsageError{"unknown option '" + flag + "'"};
        if (*box) throw UsageError{flag + " given twice"};
        *box = true;
    }
    return request;
}

// Standard error is the last place to report anything, so its failures are
// not reported.
int OpenFailure(const std::string& message) {
    FlushOutput();
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    return 2;
}

}  // namespace

// Draws what the viewer shows after an Open DEF of FILE that succeeds, with
// the check boxes that the flags name, and writes it as Export BMP does.
int SceneRender(const std::vector<std::string>& arguments) {
    const RenderRequest request = ParseArguments(arguments);
    TDEF scene;
    Raster background;
    ScenePicture picture(scene, background);

    std::string error = ParseDEFMessage(ParseSceneFile(request.scene_file, scene, {}), request.scene_file);
    if (!error.empty()) return OpenFailure(error);
    error = LoadBackground(FormBackgroundName(request.scene_file, scene.artbase), background);
    if (!error.empty()) return OpenFailure(error);

    picture.MatchBackgroundSize();
    picture.Switches() = request.switches;
    picture.RedrawImage();
    std::string status;
    if (request.pointer) status = picture.PointerPass(request.pointer->x, request.pointer->y);
    SaveTrueColorBMP(request.output_file, picture.Picture());
    if (request.pointer) WriteLine(Windows1252ToUtf8(status));
    return 0;
}

}  // namespace tharn::cli
