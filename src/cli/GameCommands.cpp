// SPDX-License-Identifier: MIT
// tharn game export: the command line over atlas/GameExport.h, and its
// printing. The work is the core's; this file opens the catalogue, reads
// the options and tells what happened.
#include "cli/GameCommands.h"

#include <memory>
#include <optional>
#include <vector>

#include "atlas/GameExport.h"
#include "catalogue/Catalogue.h"
#include "cli/CommandOptions.h"
#include "cli/ModsOverGame.h"
#include "common/Console.h"
#include "common/CountedNoun.h"
#include "common/PathNames.h"

namespace tharn::cli {

namespace {

constexpr const char* kGameDescription = "Work on a whole game: its hash file and every archive it names.";
constexpr const char* kExportDescription =
    "Writes the whole game into DIR: every entry as tharn hag extract lays it out (DIR/files/), every TT, COD and "
    "SS file as PNG with its manifest as tharn export makes them (DIR/png/), each scene's background drawn plain "
    "and with every overlay, a web atlas that opens from disk (DIR/index.html, a page per scene, sprites.html, "
    "layers.html) and DIR/game.json. Exit status: 0 all written, 1 when any entry failed (the rest is written).";

// The parser fills these fields and GameExportRun reads them. jobs stays text, and jobs_option
// tells whether -j was typed at all, which the text alone can't show.
struct ExportLine {
    std::string hash_file;
    std::string archive_directory;
    std::string output_folder;
    std::vector<std::string> mods;
    std::string jobs;
    CLI::Option* jobs_option = nullptr;
    bool quiet = false;
};

std::string Summary(const GameExportOutcome& outcome, const std::string& output_folder) {
    std::string summary = Counted(outcome.entries_written, "entry", "entries") + " exported, " +
                          Counted(outcome.scenes_drawn, "scene", "scenes") + " drawn";
    if (outcome.Failed()) summary += ", " + std::to_string(outcome.contents.failures.size()) + " failed";
    return summary + "; atlas: " + JoinPath(output_folder, "index.html");
}

// Runs in a fixed order: open the catalogue, lay the mods over it, then export. Status 1 stands
// for a catalogue that didn't open, mods that couldn't be laid, or an export with failures.
int GameExportRun(const ExportLine& line) {
    const unsigned jobs = JobCount(line.jobs, line.jobs_option->count() > 0);
    // The catalogue is the one thing the core needs; with --mod, the mod's
    // entries are laid over it in memory, so the atlas shows the modded game
    // and nothing of the game is written.
    Result<Catalogue> opened = Catalogue::Open(line.hash_file, line.archive_directory);
    if (!opened) {
        // Output still waiting for standard output goes out first, so the error line can't appear
        // ahead of it.
        FlushOutput();
        WriteShownErrorLine("tharn: " + opened.Refused().Message());
        return 1;
    }
    GameExportRequest request;
    if (!line.mods.empty()) {
        // This works on the opened catalogue itself, so it has to come before ExportGame reads it.
        // An empty optional ends the run before anything is exported; no message is printed here.
        const std::optional<std::vector<LaidMod>> mods = LayModsOver(opened.Value(), line.mods);
        if (!mods) return 1;
        // The entries are already laid; the request carries just the path, name and version of
        // each mod, in the order they were laid.
        for (const LaidMod& mod : *mods) request.mods.push_back(AtlasMod{mod.path, mod.name, mod.version});
    }
    // May be null, hence the test in the failure callback. ExportGame gets a raw pointer and the
    // callback a reference, so this owner has to outlive the call.
    const std::unique_ptr<ProgressSink> progress = ProgressFor(line.quiet);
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
    // The summary is printed after a run with failures too. -q drops this line but neither the
    // failure lines nor the exit status.
    if (!line.quiet) WriteShownLine(Summary(outcome, line.output_folder));
    return outcome.Failed() ? 1 : 0;
}

void AddExport(CommandSet& commands, CLI::App& game) {
    // The options write into the fields of this object and the callback reads them after AddExport
    // has returned, so it lives on the heap and the lambda's copy of the pointer keeps it alive.
    auto line = std::make_shared<ExportLine>();
    CLI::App& verb = commands.AddVerb(game, "export", kExportDescription, [line] { return GameExportRun(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription)->required();
    verb.add_option("-o,--output", line->output_folder, "write into DIR, created when missing")
        ->type_name("DIR")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // One value per --mod: without allow_extra_args(false) the list would also swallow the
    // arguments after it, so that --mod a.thmod HASHFILE would take HASHFILE as a second mod.
    // TakeAll gathers repeated options in typed order.
    verb.add_option("--mod", line->mods,
                    "lay the mod MOD.thmod over the game first (nothing of the game is written); given more than "
                    "once, every mod in turn, checked as tharn mod apply checks them")
        ->type_name("MOD.thmod")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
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
