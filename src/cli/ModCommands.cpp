// SPDX-License-Identifier: MIT
// tharn mod: mod packages that hold only what changed. The work is the
// core's (src/mod); this file reads the command lines and prints.
#include "cli/ModCommands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "archive/HagSet.h"
#include "cli/CommandOptions.h"
#include "cli/HelpText.h"
#include "cli/InPlaceChange.h"
#include "common/Console.h"
#include "common/CountedNoun.h"

#if THARN_HAS_MODS
#include "mod/ModApply.h"
#include "mod/ModCheck.h"
#include "mod/ModFile.h"
#include "mod/ModJson.h"
#include "mod/ModMake.h"
#include "mod/ModMerge.h"
#include "mod/ModRebase.h"
#endif
#include "common/PathNames.h"

namespace tharn::cli {

namespace {

// Defines the verbs of `tharn mod` and runs them. A function such as AddMake creates a line
// struct, binds the options to its fields and gives CommandSet a callback that shares the struct,
// so the parsed values are there when the run function reads them. The run functions load what
// they need, pass a request to the core and turn its result into printed lines and an exit status.
// Runs that change a game in place take its lock before they read the hash file. Without
// THARN_HAS_MODS the verbs are still registered, but running one only prints a refusal.
constexpr const char* kModDescription =
    "Make mod packages that hold only what changed, look into them, check and merge them together, carry them over "
    "to a new version of the game, apply them to a game and take them back out.";
constexpr const char* kMakeDescription =
    "Makes MOD.thmod of the files in CHANGED-DIR (laid out as `tharn hag extract` lays them out) whose bytes "
    "differ from the game's; each is kept as zstd data against the game's own bytes of its entry. A file that is "
    "no entry of the game is left out with a line on standard error (--strict: refused, and nothing is written); "
    "files matching an --exclude pattern are left out silently. Where no entry differs, nothing is written.";
constexpr const char* kInfoDescription =
    "Prints a mod's name, version, author and description (those it has) and, per entry, its stored name, archive, old and new "
    "size. --json prints its mod.json.";
constexpr const char* kApplyDescription =
    "Checks every entry of every MOD against the game (it must be there and hold the bytes the mod was made "
    "against; no two mods may change one entry), then writes the new data as `tharn hag replace` does: -o a "
    "complete new set in OUTDIR, --in-place appended to the archives and the hash file replaced atomically. Any "
    "mismatch refuses the whole run, and nothing is written.";
constexpr const char* kRevertDescription =
    "Takes an applied mod back out of the set in place: every entry must hold the mod's data and the bytes it was "
    "made against must still lie at their old place; the entries then get their old offsets and sizes back, the "
    "hash file replaced atomically. Where the mod's data were an archive's tail, they are then cut off.";

constexpr const char* kCheckDescription =
    "Says whether the MODs apply to the game together and, for each pair of them that changes one entry, whether "
    "they truly conflict: the same new bytes do not; scenes changed in different hotspots or keys and pictures "
    "changed in different pixels are mergeable; the rest conflict, shown with what each mod changes there. Exit "
    "status 0 when they apply together as they stand, 2 when they need a merge, 1 when they conflict.";
constexpr const char* kMergeDescription =
    "Makes MERGED.thmod, one mod that holds every change of the MODs: an entry changed by one mod as that mod has "
    "it; a scene changed by several merged three ways over the game's scene, hotspot by hotspot and key by key; a "
    "picture changed by several merged pixel by pixel. A conflict (one key or one pixel set to two values, a "
    "hotspot removed by one mod and changed by another) is refused naming it, unless --prefer names the mod whose "
    "change wins. Its mod.json names the mods it came from.";
constexpr const char* kRebaseDescription =
    "Carries MOD, made against the old version of the game, over to the new one: each of its entries is merged "
    "three ways onto the new version's entry as merge does, with the same refusals, and NEW.thmod is made against "
    "the new version's bytes.";

// What `mod make` was given. The options write into these fields by reference, so the struct has
// to stay at one address until the run.
struct MakeLine {
    std::string hash_file;
    std::string archive_directory;
    std::string changed_directory;
    std::string output;
    ModAboutOptions about;
    // One pattern for each --exclude on the command line.
    std::vector<std::string> excluded;
    bool strict = false;
    bool quiet = false;
};

struct InfoLine {
    std::string mod;
    bool json = false;
};

// What `mod apply` was given. After parsing, mods holds all the positional words; ModApply moves
// the last two into hash_file and archive_directory on its own copy.
struct ApplyLine {
    std::vector<std::string> mods;
    std::string hash_file;
    std::string archive_directory;
    std::string output_directory;
    // Kept so that the run can ask whether -o was given at all, rather than judge by the folder
    // name. CLI11 owns the option.
    CLI::Option* output_option = nullptr;
    bool in_place = false;
    bool dry_run = false;
    bool quiet = false;
};

// What `mod check` was given; LoadMods fills hash_file and archive_directory from the end of mods.
struct CheckLine {
    std::vector<std::string> mods;  // then HASHFILE and ARCHIVE-DIR
    std::string hash_file;
    std::string archive_directory;
    bool quiet = false;
};

struct MergeLine {
    std::vector<std::string> mods;  // then HASHFILE and ARCHIVE-DIR
    std::string hash_file;
    std::string archive_directory;
    std::string output;
    // Empty when no mod is preferred; otherwise a path or file name that PreferredMod turns into
    // an index.
    std::string prefer;
    ModAboutOptions about;
    bool quiet = false;
};

// Unlike the lines with a list of mods, this one has a fixed number of positional words, so the
// parser fills each field and nothing is split off afterwards.
struct RebaseLine {
    std::string mod;
    std::string old_hash_file;
    std::string old_archive_directory;
    std::string new_hash_file;
    std::string new_archive_directory;
    std::string output;
    bool quiet = false;
};

struct RevertLine {
    std::string mod;
    std::string hash_file;
    std::string archive_directory;
    // Must be set: ModRevert refuses to run without it.
    bool in_place = false;
    bool quiet = false;
};

#if THARN_HAS_MODS

// Prints the refusals, one line each, on standard error; exit status 1.
int Refused(const std::vector<Refusal>& problems) {
    // Output printed so far goes out first, so that the refusals do not overtake it when both
    // streams end in one terminal.
    FlushOutput();
    for (const Refusal& problem : problems)
        WriteShownErrorLine("tharn: " + problem.Message());
    return 1;
}

// The mod, or null after its refusal was printed.
std::optional<LoadedMod> LoadMod(const std::string& path) {
    // A file that cannot be read is reported here, so callers only return status 1 and print
    // nothing more about it.
    Result<LoadedMod> mod = ReadModFile(path);
    if (!mod) {
        FlushOutput();
        WriteShownErrorLine("tharn: " + path + ": " + mod.Reason());
        return std::nullopt;
    }
    return std::move(mod).Value();
}

// Only reads the game, so it takes no lock. Status 1 stands for a refusal and also for a run in
// which no entry differs.
int ModMake(const MakeLine& line) {
    const HagSet set = LoadHagSet(line.hash_file);
    ModMakeRequest request;
    request.archive_directory = line.archive_directory;
    request.changed_directory = line.changed_directory;
    request.output_path = line.output;
    request.about.name = line.about.name;
    request.about.version = line.about.version;
    request.about.author = line.about.author;
    request.about.description = line.about.description;
    request.strict = line.strict;
    request.excluded = line.excluded;
    const ModMade made = MakeMod(set, request);
    // Refusals end the run before the left-out files are listed.
    if (!made.refusals.empty()) {
        FlushOutput();
        for (const std::string& refusal : made.refusals) WriteShownErrorLine("tharn: " + refusal);
        return 1;
    }
    // What was left out is said even with -q: the package lacks it.
    FlushOutput();
    for (const std::string& left_out : made.left_out) WriteShownErrorLine("tharn: " + left_out);
    if (made.nothing_differs) {
        WriteShownErrorLine("tharn: no entry differs from the game");
        return 1;
    }
    if (!line.quiet)
        WriteShownLine(line.output + ": " + Counted(made.entries, "entry", "entries") + " changed, " +
                  Counted(made.bytes, "byte", "bytes"));
    return 0;
}

// Needs only the mod package, not the game, so it works without a hash file.
int ModInfo(const InfoLine& line) {
    const std::optional<LoadedMod> mod = LoadMod(line.mod);
    if (!mod) return 1;
    const ModPackage& package = mod->package;
    // With --json the package's JSON is the whole output; none of the labelled lines below are
    // mixed into it.
    if (line.json) {
        WriteText(ConsoleText(ModJsonText(package)));
        return 0;
    }
    // A field the mod leaves empty gets no line.
    for (const auto& [label, text] : {std::pair<const char*, const std::string&>{"name", package.name},
                                      {"version", package.version},
                                      {"author", package.author},
                                      {"description", package.description}})
        if (!text.empty()) WriteShownLine(std::string(label) + ": " + text);
    // A merged mod names the mods it holds the changes of.
    std::string sources;
    for (const ModSource& source : package.made_from) {
        // A source is called by its name, or by its file when it has none. Name "Fog", version
        // "1.2" and file "fog.thmod" give "Fog 1.2 (fog.thmod)"; without the name it is "fog.thmod
        // 1.2", and the file is not repeated in parentheses.
        std::string named = source.name.empty() ? source.file : source.name;
        if (!source.version.empty()) named += " " + source.version;
        if (!source.file.empty() && !source.name.empty()) named += " (" + source.file + ")";
        sources += (sources.empty() ? "" : ", ") + named;
    }
    if (!sources.empty()) WriteShownLine("made from: " + sources);
    WriteShownLine(Counted(package.entries.size(), "entry", "entries") + ":");
    for (const ModEntry& entry : package.entries)
        WriteShownLine("  " + entry.name + " in " + entry.archive + ": " + SizeChange(entry.old_size, entry.new_size));
    return 0;
}

int ModApply(const ApplyLine& given) {
    // Works on a copy, because splitting the words changes the list and the callback's line is
    // const here.
    ApplyLine line = given;
    // Three words are the least: one mod, HASHFILE and ARCHIVE-DIR. The check also keeps back()
    // and pop_back() below off an empty list.
    if (line.mods.size() < 3) throw UsageError{"'mod apply' needs MOD.thmod..., HASHFILE and ARCHIVE-DIR"};
    // Taken from the end, so ARCHIVE-DIR comes first. "a.thmod b.thmod game.hash dir" gives the
    // folder "dir", the hash file "game.hash" and the two mods in their given order.
    line.archive_directory = line.mods.back();
    line.mods.pop_back();
    line.hash_file = line.mods.back();
    line.mods.pop_back();
    // A dry run writes nothing, so it needs no target; given one, it checks
    // the run that the target would get.
    const bool to_folder = line.output_option->count() > 0;
    const bool target_missing = !to_folder && !line.in_place && !line.dry_run;
    // Giving both targets is refused even for a dry run, since it would not be clear which run to
    // check; giving neither is refused only when something is to be written.
    if ((to_folder && line.in_place) || target_missing) throw UsageError{"give either -o OUTDIR or --in-place"};
    std::vector<LoadedMod> mods;
    // The mods are loaded before the lock is taken, so an unreadable one ends the run without
    // waiting for the lock or holding up another run.
    for (const std::string& path : line.mods) {
        std::optional<LoadedMod> mod = LoadMod(path);
        if (!mod) return 1;
        mods.push_back(std::move(*mod));
    }
    // A dry run only reads, whatever its target.
    std::optional<GameLock> lock = LockForChange(line.hash_file, line.in_place && !line.dry_run);
    // Read only once the lock is held: otherwise another in-place run could change the hash file
    // between this read and the write, and the offsets and sizes in the set would be out of date.
    const HagSet set = LoadHagSet(line.hash_file);
    ModApplyRequest request;
    // The request points at the lock above, which is declared earlier and so is destroyed later.
    request.in_place = InPlaceRunOf(lock);
    request.archive_directory = line.archive_directory;
    request.output_directory = line.output_directory;
    // A dry run without a target is checked as a run to a folder, with an empty output directory.
    request.mode = line.in_place ? ReplaceMode::kInPlace : ReplaceMode::kToFolder;
    request.dry_run = line.dry_run;
    const ModRun run = ApplyMods(set, mods, request);
    if (!run.problems.empty()) return Refused(run.problems);
    if (line.quiet) return 0;
    for (const ModChange& change : run.changes) {
        std::string text = (line.dry_run ? "would replace " : "replaced ") + change.name + " in " + change.archive +
                           ": " + SizeChange(change.old_size, change.new_size);
        // The place of the new data is printed only for a real run; a dry run has written nothing
        // there.
        if (!line.dry_run) text += " at " + std::to_string(change.new_offset);
        WriteShownLine(change.mod + ": " + text);
    }
    return 0;
}

// Follows ModApply's order: check the command line, load the mod, take the lock, then read the
// hash file.
int ModRevert(const RevertLine& line) {
    // The parser does not demand --in-place, so that this refusal can give the reason. It comes
    // before any file is opened.
    if (!line.in_place) throw UsageError{"revert changes the set where it is: give --in-place"};
    const std::optional<LoadedMod> mod = LoadMod(line.mod);
    if (!mod) return 1;
    // Always locks, as a run without --in-place has already been refused.
    std::optional<GameLock> lock = LockForChange(line.hash_file, true);
    const HagSet set = LoadHagSet(line.hash_file);
    const ModRun run = RevertMod(set, *mod, line.archive_directory, InPlaceRunOf(lock));
    if (!run.problems.empty()) return Refused(run.problems);
    FlushOutput();
    // Warnings are printed even with -q and leave the exit status at 0, because the run had no
    // problems that refuse it.
    for (const Refusal& warning : run.warnings) WriteShownErrorLine("tharn: warning: " + warning.Message());
    if (line.quiet) return 0;
    for (const ModChange& change : run.changes)
        WriteShownLine(change.mod + ": reverted " + change.name + " in " + change.archive + ": " +
                  SizeChange(change.old_size, change.new_size) + " at " + std::to_string(change.new_offset));
    return 0;
}

// The mods of a line that ends in HASHFILE and ARCHIVE-DIR, those two split
// off; null after a refusal was printed.
std::optional<std::vector<LoadedMod>> LoadMods(std::vector<std::string>& words, std::string& hash_file,
                                               std::string& archive_directory, const char* verb) {
    // At least one mod must remain once the two paths are split off; verb only completes the
    // message.
    if (words.size() < 3) throw UsageError{std::string("'mod ") + verb + "' needs MOD.thmod..., HASHFILE and ARCHIVE-DIR"};
    // From the end, as in ModApply. Afterwards words holds the mod paths alone, and the caller's
    // own list is changed by it.
    archive_directory = words.back();
    words.pop_back();
    hash_file = words.back();
    words.pop_back();
    std::vector<LoadedMod> mods;
    // The result keeps the order of the command line, which the indices used by check and merge
    // rely on. The first unreadable mod ends the loading, so later ones are not reported.
    for (const std::string& path : words) {
        std::optional<LoadedMod> mod = LoadMod(path);
        if (!mod) return std::nullopt;
        mods.push_back(std::move(*mod));
    }
    return mods;
}

// The start of a verdict line; first and second of the pair are indices into mods.
std::string PairText(const std::vector<LoadedMod>& mods, const CheckedPair& pair) {
    return "  " + mods[pair.first].path + " and " + mods[pair.second].path + ": ";
}

// Prints one entry that several mods change: first who changes it, then what each mod does to it,
// then the verdict for each pair.
void PrintSharedEntry(const std::vector<LoadedMod>& mods, const SharedEntry& entry) {
    std::string by;
    // entry.mods holds indices into mods, while entry.changes runs parallel to entry.mods. With
    // entry.mods {0, 2}, changes[1] belongs to mods[2], not to mods[1].
    for (std::size_t mod : entry.mods) by += (by.empty() ? "" : ", ") + mods[mod].path;
    WriteShownLine(entry.name + " in " + entry.archive + ": changed by " + by);
    for (std::size_t i = 0; i < entry.mods.size(); ++i)
        for (const std::string& change : entry.changes[i]) WriteShownLine("  " + mods[entry.mods[i]].path + ": " + change);
    for (const CheckedPair& pair : entry.pairs)
        for (const std::string& line : PairVerdictLines(pair)) WriteShownLine(PairText(mods, pair) + line);
}

int ModCheckRun(const CheckLine& given) {
    // LoadMods shortens the list it is given, so it gets a copy.
    CheckLine line = given;
    std::optional<std::vector<LoadedMod>> mods = LoadMods(line.mods, line.hash_file, line.archive_directory, "check");
    if (!mods) return 1;
    const HagSet set = LoadHagSet(line.hash_file);
    const ModCheck check = CheckMods(set, line.archive_directory, *mods);
    const Togetherness verdict = check.Verdict();
    // The status that Refused returns is dropped on purpose: the verdict decides the exit status,
    // and the shared entries are still printed. These problems are shown even with -q.
    if (!check.problems.empty()) Refused(check.problems);
    if (!line.quiet) {
        for (const SharedEntry& entry : check.shared) PrintSharedEntry(*mods, entry);
        if (verdict == Togetherness::kApplyAsTheyStand) WriteShownLine("the mods apply together as they stand");
        else if (verdict == Togetherness::kNeedAMerge)
            WriteShownLine("the mods need a merge: `tharn mod merge` makes one mod of them");
        else WriteShownLine("the mods conflict");
    }
    // 0 for mods that apply as they stand, 2 when a merge is needed, 1 for the rest. A mod that
    // could not be loaded has also returned 1 above.
    return verdict == Togetherness::kApplyAsTheyStand ? 0 : verdict == Togetherness::kNeedAMerge ? 2 : 1;
}

// The mod --prefer names: by its path as given, or else by its file name
// where one mod alone has it.
std::size_t PreferredMod(const std::vector<LoadedMod>& mods, const std::string& named) {
    // Exact paths are tried in a pass of their own, so a full path decides even where file names
    // repeat. With a/fog.thmod and b/fog.thmod given, "b/fog.thmod" picks index 1, while
    // "fog.thmod" fits both and is refused below.
    for (std::size_t i = 0; i < mods.size(); ++i)
        if (mods[i].path == named) return i;
    // Only the file names are compared here, so a path through another folder still finds a mod
    // whose file name is unique.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < mods.size(); ++i)
        if (FileNameOf(mods[i].path) == FileNameOf(named)) {
            if (found) throw UsageError{"--prefer " + named + " names more than one of the mods given"};
            found = i;
        }
    if (!found) throw UsageError{"--prefer " + named + " names none of the mods given"};
    return *found;
}

// The closing line that merge and rebase share, left out with -q by their callers.
void PrintMade(const std::string& output, const ModMade& made) {
    WriteShownLine(output + ": " + Counted(made.entries, "entry", "entries") + " changed, " +
                   Counted(made.bytes, "byte", "bytes"));
}

// Reads the game and makes a new package, so it takes no lock.
int ModMergeRun(const MergeLine& given) {
    MergeLine line = given;
    std::optional<std::vector<LoadedMod>> mods = LoadMods(line.mods, line.hash_file, line.archive_directory, "merge");
    if (!mods) return 1;
    ModMergeRequest request;
    // Left unset without --prefer. The index counts in mods, so MergeMods must get this same list;
    // looking it up here refuses a wrong name before the hash file is read.
    if (!line.prefer.empty()) request.prefer = PreferredMod(*mods, line.prefer);
    request.archive_directory = line.archive_directory;
    request.output_path = line.output;
    request.about.name = line.about.name;
    // Without a name of its own, the merged mod is named after its parts in the order given. A mod
    // named "Fog" and a nameless rails.thmod give "Fog + rails.thmod".
    if (request.about.name.empty())
        for (const LoadedMod& mod : *mods)
            request.about.name += (request.about.name.empty() ? "" : " + ") +
                                  (mod.package.name.empty() ? FileNameOf(mod.path) : mod.package.name);
    request.about.version = line.about.version;
    request.about.author = line.about.author;
    request.about.description = line.about.description;
    const HagSet set = LoadHagSet(line.hash_file);
    const ModMerged merged = MergeMods(set, *mods, request);
    if (!merged.problems.empty()) return Refused(merged.problems);
    // Not a refusal by the core, yet the status is 1, as for make when no entry differs.
    if (merged.made.nothing_differs) {
        FlushOutput();
        WriteShownErrorLine("tharn: no entry differs from the game");
        return 1;
    }
    if (!line.quiet) PrintMade(line.output, merged.made);
    return 0;
}

// Loads two versions of the game. Their order matters here and in the paths below: old before new,
// with each set beside its own archive folder.
int ModRebaseRun(const RebaseLine& line) {
    const std::optional<LoadedMod> mod = LoadMod(line.mod);
    if (!mod) return 1;
    const HagSet old_set = LoadHagSet(line.old_hash_file);
    const HagSet new_set = LoadHagSet(line.new_hash_file);
    const ModRebased rebased = RebaseMod(old_set, new_set, *mod,
                                         {line.old_archive_directory, line.new_archive_directory, line.output});
    if (!rebased.problems.empty()) return Refused(rebased.problems);
    // Tested after the problems, so a refused rebase is not reported as one with nothing to
    // change.
    if (rebased.made.nothing_differs) {
        FlushOutput();
        WriteShownErrorLine("tharn: the new version of the game holds every change of the mod already");
        return 1;
    }
    if (!line.quiet) PrintMade(line.output, rebased.made);
    return 0;
}

#else

// This build has no libzip, zstd or Nettle (the Windows build, for now).
int NotInThisBuild() {
    FlushOutput();
    WriteError("tharn: mod packages are not supported by this build (it has no libzip, zstd and Nettle)\n");
    return 1;
}
int ModMake(const MakeLine&) { return NotInThisBuild(); }
int ModInfo(const InfoLine&) { return NotInThisBuild(); }
int ModApply(const ApplyLine&) { return NotInThisBuild(); }
int ModRevert(const RevertLine&) { return NotInThisBuild(); }
int ModCheckRun(const CheckLine&) { return NotInThisBuild(); }
int ModMergeRun(const MergeLine&) { return NotInThisBuild(); }
int ModRebaseRun(const RebaseLine&) { return NotInThisBuild(); }

#endif

void AddMake(CommandSet& commands, CLI::App& mod) {
    // Shared between this function and the callback: CLI11 keeps references to the fields, and the
    // callback's copy of the pointer keeps them alive after this function returns.
    auto line = std::make_shared<MakeLine>();
    CLI::App& verb = commands.AddVerb(mod, "make", kMakeDescription, [line] { return ModMake(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription)->required();
    verb.add_option("CHANGED-DIR", line->changed_directory, "the changed files, laid out as `tharn hag extract` lays them out")
        ->required();
    // A repeated -o is no error: the last one counts.
    verb.add_option("-o", line->output, "write the mod package to MOD.thmod")
        ->type_name("MOD.thmod")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    AddModAboutOptions(verb, line->about);
    // Each --exclude takes one pattern only. Without allow_extra_args(false) a list option would
    // go on taking words, and in "--exclude *.bmp game.hash" the hash file would become a second
    // pattern. TakeAll gathers the patterns of repeated options.
    verb.add_option("--exclude", line->excluded, "leave out the files whose path below CHANGED-DIR matches (* and ?, "
                    "case ignored; may be given again)")
        ->type_name("PATTERN")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // With the override disabled, CLI11 refuses a form such as "--strict=false": the flag is
    // either there or not.
    verb.add_flag("--strict", line->strict, "refuse a file that is no entry of the game, and write nothing")
        ->disable_flag_override();
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddInfo(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<InfoLine>();
    CLI::App& verb = commands.AddVerb(mod, "info", kInfoDescription, [line] { return ModInfo(*line); });
    verb.add_option("MOD.thmod", line->mod, "the mod package")->required();
    verb.add_flag("--json", line->json, "print the mod's mod.json")->disable_flag_override();
}

// Registers apply. The parser leaves two rules to ModApply: how many positional words there must
// be, and which target must be given.
void AddApply(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<ApplyLine>();
    CLI::App& verb = commands.AddVerb(mod, "apply", kApplyDescription, [line] { return ModApply(*line); });
    // CLI11 gives every word to the first list, so the mods' list takes all
    // three and the run splits off the last two; HASHFILE and ARCHIVE-DIR
    // stand here for the help.
    verb.add_option("MOD.thmod...", line->mods, "the mod packages, applied together")->required();
    // Not marked as required, since the list above takes their words and CLI11 refuses a line on
    // which a required argument got none.
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription);
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription);
    line->output_option = verb.add_option("-o", line->output_directory, "write the modded set into OUTDIR")
                              ->type_name("OUTDIR")
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    CLI::Option* in_place = verb.add_flag("--in-place", line->in_place, "change the set in ARCHIVE-DIR and beside HASHFILE")
                                ->disable_flag_override();
    // Only changes the synopsis, to "(-o OUTDIR | --in-place)". Neither option is required by the
    // parser, because a dry run may go without both.
    MarkOneNeeded({line->output_option, in_place});
    verb.add_flag("--dry-run", line->dry_run,
                  "check and print what would change, write nothing; needs neither -o nor --in-place")
        ->disable_flag_override();
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddCheck(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<CheckLine>();
    CLI::App& verb = commands.AddVerb(mod, "check", kCheckDescription, [line] { return ModCheckRun(*line); });
    // As for apply, the mods' list takes every word and the run splits off
    // the last two.
    verb.add_option("MOD.thmod...", line->mods, "the mod packages, checked together")->required();
    // As in AddApply, these two describe the words for the help and must not be required; LoadMods
    // fills the fields.
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription);
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription);
    verb.add_flag("-q,--quiet", line->quiet, "print nothing: the exit status says it")->disable_flag_override();
}

void AddMerge(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<MergeLine>();
    CLI::App& verb = commands.AddVerb(mod, "merge", kMergeDescription, [line] { return ModMergeRun(*line); });
    // Takes HASHFILE and ARCHIVE-DIR too, which LoadMods splits off again, so the two arguments
    // below stay without required().
    verb.add_option("MOD.thmod...", line->mods, "the mod packages, merged into one")->required();
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription);
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription);
    verb.add_option("-o", line->output, "write the merged mod package to MERGED.thmod")
        ->type_name("MERGED.thmod")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Any text passes the parser; PreferredMod later refuses one that fits none of the mods, or
    // more than one.
    verb.add_option("--prefer", line->prefer, "where the mods conflict, this one's change wins")
        ->type_name("MOD")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    AddModAboutOptions(verb, line->about);
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

// Five required arguments of one word each, filled in the order they are added here. Changing that
// order would swap the old and new versions without an error from the parser.
void AddRebase(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<RebaseLine>();
    CLI::App& verb = commands.AddVerb(mod, "rebase", kRebaseDescription, [line] { return ModRebaseRun(*line); });
    verb.add_option("MOD.thmod", line->mod, "the mod package, made against the old version")->required();
    verb.add_option("OLD-HASHFILE", line->old_hash_file, "the old version's hash file")->required();
    verb.add_option("OLD-ARCHIVE-DIR", line->old_archive_directory, "the folder of the old version's archives")->required();
    verb.add_option("NEW-HASHFILE", line->new_hash_file, "the new version's hash file")->required();
    verb.add_option("NEW-ARCHIVE-DIR", line->new_archive_directory, "the folder of the new version's archives")->required();
    verb.add_option("-o", line->output, "write the carried-over mod package to NEW.thmod")
        ->type_name("NEW.thmod")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddRevert(CommandSet& commands, CLI::App& mod) {
    auto line = std::make_shared<RevertLine>();
    CLI::App& verb = commands.AddVerb(mod, "revert", kRevertDescription, [line] { return ModRevert(*line); });
    verb.add_option("MOD.thmod", line->mod, "the applied mod package")->required();
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription)->required();
    // A set of one option: the synopsis then shows a plain "--in-place" without brackets, although
    // CLI11 does not require it and ModRevert checks for it.
    MarkOneNeeded({verb.add_flag("--in-place", line->in_place, "change the set in ARCHIVE-DIR and beside HASHFILE (required)")
                       ->disable_flag_override()});
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

}  // namespace

// The help lists the verbs in the order of these calls, so moving one also moves its entry in the
// help.
void AddModCommands(CommandSet& commands) {
    CLI::App& mod = commands.AddNoun("mod", kModDescription);
    AddMake(commands, mod);
    AddInfo(commands, mod);
    AddCheck(commands, mod);
    AddMerge(commands, mod);
    AddRebase(commands, mod);
    AddApply(commands, mod);
    AddRevert(commands, mod);
}

}  // namespace tharn::cli
