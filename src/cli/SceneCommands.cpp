// SPDX-License-Identifier: MIT
// tharn scene: check, export and render a scene definition file.
#include "cli/SceneCommands.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/CommandOptions.h"
#include "cli/FilePatterns.h"
#include "cli/OpenFailureReason.h"
#include "cli/RenderArguments.h"
#include "cli/SceneParseRun.h"
#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/DirectorySearch.h"
#include "common/Limits.h"
#include "common/Platform.h"
#include "common/Windows1252.h"
#include "catalogue/Catalogue.h"
#include "catalogue/AssetSource.h"
#include "catalogue/NamedScene.h"
#include "scene/SceneOpening.h"
#include "render/SceneBackground.h"
#include "render/SavePicture.h"
#include "render/ScaleRaster.h"
#include "render/SceneMessages.h"
#include "render/ScenePicture.h"
#include "scene/BackgroundName.h"
#include "scene/DEFExport.h"

namespace tharn::cli {

namespace {

constexpr const char* kSceneDescription = "Check, export and render scene definition files.";
constexpr const char* kCheckDescription =
    "Reads the scene definition FILE and prints the parser's diagnostics. "
    "Exit status: 0 read, 2 not a valid scene, 3 cannot be opened, 1 error.";
constexpr const char* kExportDescription =
    "Reads FILE into the viewer's initial scene and writes the scene text with CR LF line ends to standard "
    "output. Exit status as check.";
constexpr const char* kRenderDescription =
    "Draws the scene over its background as the viewer does and writes a 24-bit BMP, or a truecolour PNG when "
    "OUT ends in .png (any case). With --pointer, also prints the status text.";
constexpr const char* kFileDescription = "the scene definition file";

// Standard error is the last place to report anything, so its failures are
// not reported.
void WriteErrorLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputs(platform::ConsoleLineEnd(), stderr);
}

// The one line for a scene file that cannot be opened; standard output
// stays as the command leaves it.
void ReportOpenFailure(const std::string& file, std::int32_t result) {
    if (result != DEF_E_OPEN) return;
    FlushOutput();
    WriteErrorLine("tharn: " + file + ": " + OpenFailureReason(file));
}

// Reads FILE as a console program does: the diagnostic lines on standard
// output, the result as the exit status. Nothing uses the hotspots after the
// parse, so none is kept: a check of a large scene needs little memory.
int SceneCheck(const std::string& file) {
    TDEF def;
    const std::int32_t result =
        ParseSceneFile(file, def, [](std::string_view line) { WriteLine(line); }, HotspotKeeping::kNone);
    ReportOpenFailure(file, result);
    return SceneExitStatus(result);
}

// Reads FILE into the viewer's initial scene and writes the scene text as the
// viewer's Export DEF saves it, each line ended by CR LF. The text is written
// whatever the parse gave, also when it raised: then after the model as it
// stood, the failure is reported as usual.
int SceneExport(const std::string& file) {
    TDEF def;  // the initial value, not the empty state
    std::int32_t result = 0;
    std::exception_ptr raised;
    try {
        result = ParseSceneFile(file, def, WriteErrorLine);
    } catch (const std::exception&) {
        raised = std::current_exception();
    }
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    WriteText(DEFFileText(lines));
    if (raised) std::rethrow_exception(raised);
    ReportOpenFailure(file, result);
    return SceneExitStatus(result);
}

struct RenderRequest {
    std::string scene_file;
    std::string output_file;
    OverlaySwitches switches;
    std::optional<Pointer> pointer;
    int scale = 1;
    std::string game;  // a hash file: scene_file is then a stored name in its archives
};

// Standard error is the last place to report anything, so its failures are
// not reported.
int OpenFailure(const std::string& message) {
    FlushOutput();
    WriteShownErrorLine(message);
    return 2;
}

// The error box's text, and under it, where tharn can tell more, the
// reason line.
int BackgroundFailure(const std::string& box_text, const std::string& reason_line) {
    FlushOutput();
    WriteShownErrorLine(box_text);
    if (!reason_line.empty()) WriteShownErrorLine(reason_line);
    return 2;
}

// The picture to write: as drawn, or enlarged.
Raster ScaledForOutput(const RenderRequest& request, const Raster& picture) {
    if (!ScaledSizeFits(picture.Width(), picture.Height(), request.scale))
        throw CheckedError(request.output_file,
                           "a picture of " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()) +
                               " scaled by " + std::to_string(request.scale) + " is over the limit of " +
                               std::to_string(Limits::kMaxImageWidth) + " x " + std::to_string(Limits::kMaxImageHeight) +
                               " and " + std::to_string(kMaxScaledPixels) + " pixels");
    return ScaleRaster(picture, request.scale);
}

// Draws what the viewer shows after an Open DEF of FILE that succeeds, with
// the check boxes that the flags name, and writes it as Export BMP does (or
// as a PNG).
int SceneRender(const RenderRequest& request) {
    TDEF scene;
    Raster background;
    ScenePicture picture(scene, background);

    std::optional<Catalogue> catalogue;
    if (request.game.empty()) {
        const std::string error = ParseDEFMessage(ParseSceneFile(request.scene_file, scene, {}), request.scene_file);
        if (!error.empty()) return OpenFailure(error);
        const BackgroundName name = FormBackgroundName(request.scene_file, scene.artbase);
        if (Result<void> loaded = LoadBackground(name, background); !loaded)
            return BackgroundFailure(loaded.Reason(),
                                     BackgroundFailureLine(ResolveCaseInsensitive(name.path), name.shown));
    } else {
        Result<Catalogue> opened = Catalogue::Open(request.game);
        if (!opened) return OpenFailure("tharn: " + opened.Refused().Message());
        catalogue = std::move(opened).Value();
        const CatalogueAssets assets(*catalogue);
        if (Result<void> read = ReadNamedScene(*catalogue, request.scene_file, scene); !read)
            return OpenFailure(read.Reason());
        if (Result<void> loaded = LoadBackgroundAsset(assets, scene.artbase, background); !loaded)
            return BackgroundFailure(loaded.Reason(),
                                     BackgroundFailureLine(assets, BackgroundAssetName(scene.artbase)));
    }

    picture.MatchBackgroundSize();
    picture.Switches() = request.switches;
    picture.RedrawImage();
    std::string status;
    if (request.pointer) status = picture.PointerPass(request.pointer->x, request.pointer->y);
    if (request.scale == 1) {
        SavePicture(request.output_file, picture.Picture());
    } else {
        SavePicture(request.output_file, ScaledForOutput(request, picture.Picture()));
    }
    if (request.pointer) WriteShownLine(Windows1252ToUtf8(status));
    return 0;
}

// What render's command line holds once CLI11 has parsed it.
struct RenderLine {
    std::string scene_file;
    std::string output_file;
    std::vector<std::pair<CLI::Option*, bool OverlaySwitches::*>> flags;
    std::string pointer;
    CLI::Option* pointer_option = nullptr;
    std::string scale;
    CLI::Option* scale_option = nullptr;
    std::string game;
    CLI::Option* game_option = nullptr;
};

void RefuseRepeat(const CLI::Option& option) {
    if (option.count() > 1) throw UsageError{"--" + option.get_lnames().front() + " given twice"};
}

RenderRequest RequestOf(const RenderLine& line) {
    RenderRequest request{line.scene_file, line.output_file, {}, std::nullopt, 1, {}};
    for (const auto& [option, box] : line.flags) {
        RefuseRepeat(*option);
        request.switches.*box = option->count() > 0;
    }
    RefuseRepeat(*line.pointer_option);
    if (line.pointer_option->count() > 0) request.pointer = ParsePointer(line.pointer);
    RefuseRepeat(*line.scale_option);
    if (line.scale_option->count() > 0) request.scale = ParseScale(line.scale);
    RefuseRepeat(*line.game_option);
    request.game = line.game;
    if (line.game_option->count() > 0 && request.game.empty()) throw UsageError{"--game needs a hash file"};
    return request;
}

// The check box each flag stands for, in the order of the window's panel.
struct FlagDefinition {
    const char* name;
    const char* description;
    bool OverlaySwitches::*box;
};
constexpr FlagDefinition kDrawFlags[] = {
    {"--rails", "draw the walk rails (white)", &OverlaySwitches::draw_rails},
    {"--hotspots", "draw the hotspot rectangles (red)", &OverlaySwitches::draw_hotspots},
    {"--facings", "draw the facing markers (blue)", &OverlaySwitches::draw_facings},
    {"--feet", "draw the feet positions (magenta)", &OverlaySwitches::draw_feet},
};
constexpr FlagDefinition kActiveFlags[] = {
    {"--active-hotspots", "highlight the rectangles of the hotspots under the pointer (yellow)",
     &OverlaySwitches::active_hotspots},
    {"--active-facings", "highlight their facing markers (green)", &OverlaySwitches::active_facings},
    {"--active-feet", "highlight their feet positions (cyan)", &OverlaySwitches::active_feet},
};

template <std::size_t kCount>
void AddFlags(CLI::App& verb, RenderLine& line, const FlagDefinition (&definitions)[kCount]) {
    for (const FlagDefinition& flag : definitions) {
        CLI::Option* option = verb.add_flag(flag.name)->description(flag.description)->disable_flag_override();
        line.flags.emplace_back(option, flag.box);
    }
}

void AddRender(CommandSet& commands, CLI::App& scene) {
    auto line = std::make_shared<RenderLine>();
    CLI::App& verb = commands.AddVerb(scene, "render", kRenderDescription, [line] { return SceneRender(RequestOf(*line)); });
    verb.add_option("FILE", line->scene_file, kFileDescription)->required();
    verb.add_option("OUT", line->output_file, "the picture to write: a PNG when its name ends in .png, else a BMP")
        ->required()
        ->option_text("OUT.bmp|OUT.png");
    AddFlags(verb, *line, kDrawFlags);
    line->pointer_option = verb.add_option("--pointer", line->pointer)
                               ->description("make one pointer pass at X,Y and print the status bar's text")
                               ->type_name("X,Y")
                               ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    AddFlags(verb, *line, kActiveFlags);
    line->scale_option = verb.add_option("--scale", line->scale)
                             ->description("enlarge the picture N times (1 to 8) with nearest-neighbour pixels")
                             ->type_name("N")
                             ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    line->game_option = verb.add_option("--game", line->game)
                            ->description("read the background straight from the archives of this hash file, and FILE "
                                          "too unless it is a file on disk (a stored name, matched whole)")
                            ->type_name("HASHFILE")
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// check and export take one argument, FILE.
void AddFileVerb(CommandSet& commands, CLI::App& scene, const char* name, const char* description,
                 int (*run)(const std::string&)) {
    auto file = std::make_shared<std::string>();
    CLI::App& verb =
        commands.AddVerb(scene, name, description, [file, run] { return run(ExpandFilePattern(*file)); });
    verb.add_option("FILE", *file, kFileDescription)->required();
}

}  // namespace

void AddSceneCommands(CommandSet& commands) {
    CLI::App& scene = commands.AddNoun("scene", kSceneDescription);
    AddFileVerb(commands, scene, "check", kCheckDescription, SceneCheck);
    AddFileVerb(commands, scene, "export", kExportDescription, SceneExport);
    AddRender(commands, scene);
}

}  // namespace tharn::cli
