// SPDX-License-Identifier: MIT
// tharn game export: the command line over atlas/GameExport.h, and its
// printing. The work is the core's; this file opens the catalogue, reads
// the options and tells what happened.
#include "cli/GameCommands.h"

#include <memory>

#include "atlas/GameExport.h"
#include "catalogue/Catalogue.h"
#include "cli/CommandOptions.h"
#include "common/CountedNoun.h"
#include "common/Console.h"

#if THARN_HAS_MODS
#include "mod/ModFile.h"
#include "mod/ModdedCatalogue.h"
#endif

namespace tharn::cli {

namespace {

constexpr const char* kGameDescription = "Work on a whole game: its hash file and every archive it names.";
constexpr const char* kExportDescription =
    "Writes the whole game into DIR: every entry as tharn hag extract lays it out (DIR/files/), every TT, COD and "
    "SS file as PNG with its manifest as tharn export makes them (DIR/png/), each scene's background drawn plain "
    "and with every overlay, a web atlas that opens from disk (DIR/index.html, a page per scene, sprites.html, "
    "layers.html) and DIR/game.json. Exit status: 0 all written, 1 when any entry failed (the rest is written).";

struct ExportLine {
    std::string hash_file;
    std::string archive_directory;
    std::string output_folder;
    std::string mod;
    std::string jobs;
    CLI::Option* jobs_option = nullptr;
    bool quiet = false;
};

std::string Summary(const GameExportOutcome& outcome, const std::string& output_folder) {
    std::string summary = Counted(outcome.entries_written, "entry", "entries") + " exported, " +
                          Counted(outcome.scenes_drawn, "scene", "scenes") + " drawn";
    if (outcome.Failed()) summary += ", " + std::to_string(outcome.contents.failures.size()) + " failed";
    std::string index = output_folder;
    if (index.back() != '/') index += '/';
    return summary + "; atlas: " + index + "index.html";
}

// Lays the mod at PATH over the catalogue; false after its refusals were
// printed, one line each as tharn mod apply prints them.
bool LayModOver(Catalogue& catalogue, const std::string& path) {
#if THARN_HAS_MODS
    Result<LoadedMod> mod = ReadModFile(path);
    if (!mod) {
        FlushOutput();
        WriteShownErrorLine("tharn: " + path + ": " + mod.Reason());
        return false;
    }
    const std::vector<Refusal> problems = OverlayMod(catalogue, mod.Value());
    if (problems.empty()) return true;
    FlushOutput();
    for (const Refusal& problem : problems)
        WriteShownErrorLine("tharn: " + problem.Message());
    return false;
#else
    static_cast<void>(catalogue);
    FlushOutput();
    WriteError("tharn: " + path + ": mod packages are not supported by this build (it has no libzip, zstd and Nettle)\n");
    return false;
#endif
}

int GameExportRun(const ExportLine& line) {
    const unsigned jobs = JobCount(line.jobs, line.jobs_option->count() > 0);
    // The catalogue is the one thing the core needs; with --mod, the mod's
    // entries are laid over it in memory, so the atlas shows the modded game
    // and nothing of the game is written.
    Result<Catalogue> opened = Catalogue::Open(line.hash_file, line.archive_directory);
    if (!opened) {
        FlushOutput();
        WriteShownErrorLine("tharn: " + opened.Refused().Message());
        return 1;
    }
    if (!line.mod.empty() && !LayModOver(opened.Value(), line.mod)) return 1;
    const std::unique_ptr<ProgressSink> progress = ProgressFor(line.quiet);
    GameExportRequest request;
    request.output_folder = line.output_folder;
    request.jobs = jobs;
    const GameExportOutcome outcome = ExportGame(
        opened.Value(), request,
        [&progress](const Refusal& failure) {
            // The line would cut through the progress line; it is redrawn
            // at the next update.
            if (progress) progress->Finish();
            FlushOutput();
            WriteShownErrorLine("tharn: " + failure.Message());
        },
        progress.get());
    if (!line.quiet) WriteShownLine(Summary(outcome, line.output_folder));
    return outcome.Failed() ? 1 : 0;
}

void AddExport(CommandSet& commands, CLI::App& game) {
    auto line = std::make_shared<ExportLine>();
    CLI::App& verb = commands.AddVerb(game, "export", kExportDescription, [line] { return GameExportRun(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription)->required();
    verb.add_option("-o,--output", line->output_folder, "write into DIR, created when missing")
        ->type_name("DIR")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_option("--mod", line->mod, "lay the mod MOD.thmod over the game first (nothing of the game is written)")
        ->type_name("MOD.thmod")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    line->jobs_option = verb.add_option("-j,--jobs", line->jobs, "work on N entries at a time (default: the cores)")
                            ->type_name("N");
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

}  // namespace

void AddGameCommands(CommandSet& commands) {
    CLI::App& game = commands.AddNoun("game", kGameDescription);
    AddExport(commands, game);
}

}  // namespace tharn::cli
