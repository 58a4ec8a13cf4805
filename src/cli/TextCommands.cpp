// SPDX-License-Identifier: MIT
// tharn text export|import|check: the command lines over src/translation,
// and their printing.
#include "cli/TextCommands.h"

#include <memory>
#include <optional>
#include <set>

#include "archive/HagSet.h"
#include "catalogue/Catalogue.h"
#include "cli/CommandOptions.h"
#include "common/CountedNoun.h"
#include "cli/HelpText.h"
#include "cli/ModsOverGame.h"
#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/FileOutput.h"
#include "common/FolderMaker.h"
#include "common/PathNames.h"
#include "translation/TextExport.h"
#include "translation/TextImport.h"
#include "translation/TextPlaces.h"

#if THARN_HAS_MODS
#include "mod/ModMake.h"
#endif

namespace tharn::cli {

namespace {

// Registers the export, import and check verbs and runs them over an opened game. Each verb's
// options are parsed into a shared struct that its callback reads when the verb runs. Export
// collects the game's texts and writes them to one file, while import and check share the same
// Translate step, so check finds the refusals that import would meet. Import alone goes on to
// write scene files or a mod package. Failures that come back as values are printed and give
// status 1, and thrown errors pass on to the caller.
constexpr const char* kTextDescription =
    "Translate the game: its player-visible texts (each hotspot's name, verb and prep) out to PO, POT or CSV, "
    "and the translations back in.";
constexpr const char* kExportDescription =
    "Writes every hotspot text of the game's scenes into FILE, its format told by its name: .po or .pot (one "
    "message per distinct text, every place it is used as a reference), .csv (one row per place: id, scene, "
    "hotspot, field, source, translation; UTF-8 with a byte-order mark). The game's bytes for Ä, Ö, Ü and ß are "
    "shown as those letters.";
constexpr const char* kImportDescription =
    "Puts the translated texts of FILE (.po or .csv) into the game's scenes, each changed only in its texts: -o "
    "writes the changed scene files as `tharn hag extract` lays them out, --mod writes a mod package of them. "
    "Untranslated and fuzzy messages keep the source text. A text the game cannot store is refused with its "
    "place, and then nothing is written (--skip-refused: left out, each named).";
// The exit statuses promised here are the ones TextCheck returns, so the two must change together.
// A game or translation file that cannot be read also gives 1.
constexpr const char* kCheckDescription =
    "Says, writing nothing, how many messages of FILE are translated, untranslated and fuzzy, and every text "
    "that import would refuse. Exit status: 0 when none is refused, 1 otherwise.";

// The field mod is a mod to read over the game, not one to write. Of the three verbs only export
// binds an option to it; import's --mod fills mod_output instead.
struct GameArguments {
    std::string hash_file;
    std::string archive_directory;
    std::string mod;
};

struct ExportLine {
    GameArguments game;
    std::string output;
    bool context = false;
    bool quiet = false;
};

// The option pointers are kept beside the values because count() tells whether an option was given
// at all, which an empty string could not. The options belong to the CLI11 app, so nothing here
// frees them.
struct ImportLine {
    std::string file;
    GameArguments game;
    std::string output_folder;
    CLI::Option* output_option = nullptr;
    std::string mod_output;
    CLI::Option* mod_option = nullptr;
    ModAboutOptions about;
    bool skip_refused = false;
    bool quiet = false;
};

struct CheckLine {
    std::string file;
    GameArguments game;
};

// Standard output is flushed first, so that lines already printed come before the error when both
// streams go to the same terminal or file.
void PrintFailure(const Refusal& failure) {
    FlushOutput();
    WriteShownErrorLine("tharn: " + failure.Message());
}

// The catalogue with the mod laid over it, or nullopt after the refusal was
// printed.
std::optional<Catalogue> OpenGame(const GameArguments& game) {
    Result<Catalogue> opened = Catalogue::Open(game.hash_file, game.archive_directory);
    if (!opened) {
        PrintFailure(opened.Refused());
        return std::nullopt;
    }
    // LayModsOver prints its own refusals, so nothing is added here. The mod changes the opened
    // catalogue in place, which is why this comes before the catalogue is moved out.
    if (!game.mod.empty() && !LayModsOver(opened.Value(), {game.mod})) return std::nullopt;
    return std::move(opened).Value();
}

// Failures met while collecting the texts do not stop the export: they are printed, the collected
// texts are still written, and the status is then 1.
int TextExport(const ExportLine& line) {
    // The format is settled before the game is opened, so a wrong file ending is reported as a
    // usage error without reading any archive.
    Result<TranslationFormat> format = TranslationFormatOf(line.output);
    if (!format) throw UsageError{line.output + ": " + format.Reason()};
    std::optional<Catalogue> catalogue = OpenGame(line.game);
    if (!catalogue) return 1;
    const GameTexts texts = CollectGameTexts(*catalogue);
    for (const Refusal& failure : texts.failures) PrintFailure(failure);
    // An output name with no folder part needs no folder made. MakeFolderPath answers 0 on success
    // and otherwise a system error number.
    if (const std::string folder = FolderPart(line.output); !folder.empty())
        if (int error = MakeFolderPath(folder)) throw CheckedError(folder, "cannot make folder: " + SystemReason(error));
    const std::size_t messages =
        WriteTranslationFile(line.output, format.Value(), FileNameOf(line.game.hash_file), texts.places, line.context);
    if (!line.quiet) {
        // Several places can share one scene, so a set counts each entry once: places with the
        // entries 4, 4 and 9 are three texts of two scenes.
        std::set<std::size_t> scenes;
        for (const TextPlace& place : texts.places) scenes.insert(place.entry);
        std::string summary = line.output + ": " + Counted(texts.places.size(), "text", "texts") + " of " +
                              Counted(scenes.size(), "scene", "scenes");
        // A CSV file has one row per place, so its message count would only repeat the number of
        // texts.
        if (format.Value() != TranslationFormat::kCsv) summary += ", " + Counted(messages, "message", "messages");
        WriteShownLine(summary);
    }
    return texts.failures.empty() ? 0 : 1;
}

// The file's translation over the game, its refusals printed; nullopt when
// it cannot be read.
std::optional<TranslationOutcome> Translate(const std::string& file, const Catalogue& catalogue) {
    Result<std::vector<TranslationMessage>> messages = ReadTranslationFile(file);
    if (!messages) {
        PrintFailure({messages.Reason(), file});
        return std::nullopt;
    }
    // The failures are printed here and do not end the run; the translation is still applied to
    // the texts that were collected.
    const GameTexts texts = CollectGameTexts(catalogue);
    for (const Refusal& failure : texts.failures) PrintFailure(failure);
    return ApplyTranslation(catalogue, texts, messages.Value());
}

std::string CountsLine(const std::string& file, const TranslationOutcome& outcome) {
    return file + ": " + std::to_string(outcome.translated) + " translated, " + std::to_string(outcome.untranslated) +
           " untranslated, " + std::to_string(outcome.fuzzy) + " fuzzy";
}

// The scenes are written one after another, so an error part way throws and leaves the files
// written before it in the folder.
void WriteScenes(const std::string& folder, const std::vector<ChangedScene>& scenes) {
    FolderMaker maker;
    if (int error = FolderMaker::OpenRoot(folder, maker)) throw CheckedError(folder, "cannot make folder: " + SystemReason(error));
    for (const ChangedScene& scene : scenes) {
        std::vector<std::string> levels;
        std::string rest = scene.path;
        // Splits off the folder levels and leaves the file name in rest: "a/b/c.def" gives the
        // levels "a" and "b", with "c.def" left over. A path without a slash gives no levels.
        for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1))
            levels.push_back(rest.substr(0, slash));
        FolderMaker::LevelFailure failure;
        if (maker.FolderAt(levels, &failure) == nullptr)
            throw CheckedError(JoinPath(folder, scene.path), "cannot make folder: " + SystemReason(failure.error));
        std::unique_ptr<FileOutput> out = FileOutput::Create(JoinPath(folder, scene.path));
        out->Write(scene.bytes.data(), scene.bytes.size());
        out->Close();
    }
}

int WriteMod(const ImportLine& line, const TranslationOutcome& outcome) {
#if THARN_HAS_MODS
    // The archive set is loaded anew from the hash file, since the package is made from a HagSet
    // and not from the catalogue that import opened.
    const HagSet set = LoadHagSet(line.game.hash_file);
    ModPackage about;
    about.name = line.about.name;
    about.version = line.about.version;
    about.author = line.about.author;
    about.description = line.about.description;
    std::vector<ChangedEntry> changed;
    for (const ChangedScene& scene : outcome.scenes)
        changed.push_back({scene.slot, std::vector<std::uint8_t>(scene.bytes.begin(), scene.bytes.end())});
    const ModMade made = MakeModOfEntries(set, line.game.archive_directory, about, changed, line.mod_output);
    // TextImport has already turned away an outcome without changed scenes. This covers the case
    // where making the package itself finds no difference.
    if (made.nothing_differs) {
        PrintFailure({"no translated text differs from the game"});
        return 1;
    }
    // The text count comes from the translation, but the scene and byte counts come from the
    // package that was made.
    if (!line.quiet)
        WriteShownLine(line.mod_output + ": " + Counted(outcome.texts_changed, "text", "texts") + " in " +
                       Counted(made.entries, "scene", "scenes") + " changed, " + Counted(made.bytes, "byte", "bytes"));
    return 0;
#else
    static_cast<void>(outcome);
    PrintFailure({"mod packages are not supported by this build (it has no libzip, zstd and Nettle)", line.mod_output});
    return 1;
#endif
}

int TextImport(const ImportLine& line) {
    const bool to_folder = line.output_option->count() > 0;
    const bool to_mod = line.mod_option->count() > 0;
    // Equal values mean that both options were given or neither was, so one comparison refuses
    // both cases.
    if (to_folder == to_mod) throw UsageError{"give either -o CHANGED-DIR or --mod OUT.thmod"};
    if (!line.game.mod.empty()) throw UsageError{"a translation is imported into the game itself"};
    std::optional<Catalogue> catalogue = OpenGame(line.game);
    if (!catalogue) return 1;
    std::optional<TranslationOutcome> outcome = Translate(line.file, *catalogue);
    if (!outcome) return 1;
    // Every refusal is printed before the decision below, so one run shows all the texts that need
    // work.
    for (const Refusal& refusal : outcome->refusals)
        PrintFailure({line.skip_refused ? refusal.reason + " (left out)" : refusal.reason, refusal.file});
    // This return stands before both ways of writing, which keeps the promise that one refused
    // text leaves nothing written. With --skip-refused the run goes on with the remaining changes.
    if (!outcome->refusals.empty() && !line.skip_refused) {
        PrintFailure({"nothing written: " + Counted(outcome->refusals.size(), "text is", "texts are") + " refused"});
        return 1;
    }
    // Also reached when --skip-refused left out every text that would have changed something.
    // Status 1 tells a script that no output was made.
    if (outcome->scenes.empty()) {
        PrintFailure({"no translated text differs from the game"});
        return 1;
    }
    if (to_mod) return WriteMod(line, *outcome);
    WriteScenes(line.output_folder, outcome->scenes);
    if (!line.quiet)
        WriteShownLine(line.output_folder + ": " + Counted(outcome->texts_changed, "text", "texts") + " in " +
                       Counted(outcome->scenes.size(), "scene", "scenes") + " changed");
    return 0;
}

// The refusals are this verb's result, so they go to standard output, where import sends them to
// standard error. Untranslated and fuzzy messages are counted but do not change the status.
int TextCheck(const CheckLine& line) {
    std::optional<Catalogue> catalogue = OpenGame(line.game);
    if (!catalogue) return 1;
    std::optional<TranslationOutcome> outcome = Translate(line.file, *catalogue);
    if (!outcome) return 1;
    WriteShownLine(CountsLine(line.file, *outcome));
    for (const Refusal& refusal : outcome->refusals) WriteShownLine("refused: " + refusal.Message());
    return outcome->refusals.empty() ? 0 : 1;
}

// CLI11 fills positional arguments in the order they are added, so import and check add FILE
// before calling this. The options keep references into game, which must therefore outlive the
// parsing.
void AddGame(CLI::App& verb, GameArguments& game) {
    verb.add_option("HASHFILE", game.hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", game.archive_directory, kArchiveDirDescription)->required();
}

void AddExport(CommandSet& commands, CLI::App& text) {
    // The callback holds a share of this struct, which keeps it alive after this function returns;
    // the options below write into its fields by reference.
    auto line = std::make_shared<ExportLine>();
    CLI::App& verb = commands.AddVerb(text, "export", kExportDescription, [line] { return TextExport(*line); });
    AddGame(verb, line->game);
    // With TakeLast a repeated option is no error and the last value counts: "-o a.po -o b.po"
    // writes b.po.
    verb.add_option("-o", line->output, "write FILE.po, FILE.pot or FILE.csv")
        ->type_name("FILE")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_option("--mod", line->game.mod, "the texts of the game as the mod MOD.thmod changes it")
        ->type_name("MOD.thmod")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Without the override the flag can only be switched on; a form such as --context=false is
    // refused.
    verb.add_flag("--context", line->context, "give every place a message of its own (PO)")->disable_flag_override();
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddImport(CommandSet& commands, CLI::App& text) {
    auto line = std::make_shared<ImportLine>();
    CLI::App& verb = commands.AddVerb(text, "import", kImportDescription, [line] { return TextImport(*line); });
    verb.add_option("FILE", line->file, "the translation, .po or .csv")->required();
    AddGame(verb, line->game);
    // This pointer and the one for --mod must both be set before the verb runs, since TextImport
    // reads their counts without a null check.
    line->output_option = verb.add_option("-o", line->output_folder, "write the changed scene files into CHANGED-DIR")
                              ->type_name("CHANGED-DIR")
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    line->mod_option = verb.add_option("--mod", line->mod_output, "write a mod package of the changed scenes")
                           ->type_name("OUT.thmod")
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // TextImport itself checks that exactly one of the two was given.
    MarkOneNeeded({line->output_option, line->mod_option});
    AddModAboutOptions(verb, line->about);
    verb.add_flag("--skip-refused", line->skip_refused, "leave out the texts the game cannot store, naming each")
        ->disable_flag_override();
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

// No --mod is offered here, so the translation is checked against the game itself, as import
// applies it.
void AddCheck(CommandSet& commands, CLI::App& text) {
    auto line = std::make_shared<CheckLine>();
    CLI::App& verb = commands.AddVerb(text, "check", kCheckDescription, [line] { return TextCheck(*line); });
    verb.add_option("FILE", line->file, "the translation, .po or .csv")->required();
    AddGame(verb, line->game);
}

}  // namespace

// Only sets up the command line; no game or translation file is opened until a verb's callback
// runs.
void AddTextCommands(CommandSet& commands) {
    CLI::App& text = commands.AddNoun("text", kTextDescription);
    AddExport(commands, text);
    AddImport(commands, text);
    AddCheck(commands, text);
}

}  // namespace tharn::cli
