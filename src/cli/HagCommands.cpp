// SPDX-License-Identifier: MIT
// tharn hag: the catalogue of a hash file, extraction into a folder tree,
// replacement of entries and compaction of the archives. The work is the core's (src/archive); this file
// reads the command lines and prints.
#include "cli/HagCommands.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "archive/HagCompact.h"
#include "archive/HagExtract.h"
#include "archive/HagListing.h"
#include "archive/HagReplace.h"
#include "archive/HagSet.h"
#include "archive/Progress.h"
#include "cli/CommandOptions.h"
#include "cli/HelpText.h"
#include "cli/InPlaceChange.h"
#include "common/Console.h"
#include "common/CountedNoun.h"
#include "common/Platform.h"

namespace tharn::cli {

namespace {

constexpr const char* kHagDescription =
    "List, extract and replace the files of a hash file's HAG archives, and leave out the bytes no file uses.";
constexpr const char* kListDescription =
    "Prints the catalogue of HASHFILE: one row per used entry with slot, archive, offset, size and name. "
    "--json prints one JSON array instead.";
constexpr const char* kExtractDescription =
    "Extracts every used entry, or those whose name matches a PATTERN (* and ?, case ignored, * also crosses /), "
    "into DIR/BASE/NAME, every / or \\ of a name a folder. Exit status: 0 all written, 1 otherwise.";
constexpr const char* kReplaceDescription =
    "Replaces the data of each entry NAME (case ignored) by the bytes of FILE. Only its offset and size change "
    "in the hash file; -o writes a complete new set to OUTDIR, --in-place appends to the archives and then "
    "replaces the hash file atomically.";

constexpr const char* kCompactDescription =
    "Rewrites the archives without the bytes that no entry uses, the used data in the order they stood, so that a "
    "game whose mods were all reverted comes back to its original bytes. -o writes a complete new set to OUTDIR; "
    "--in-place changes the set where it stands, so that a kill at any moment leaves a set that reads as before.";

struct ListLine {
    std::string hash_file;
    bool json = false;
    bool all = false;
};

// The all flag goes to ListEntries, which picks the entries, and again to ListingJson, so both
// must get the same value. The row listing needs the entries alone.
int HagList(const ListLine& line) {
    const HagSet set = LoadHagSet(line.hash_file);
    const std::vector<ListedEntry> entries = ListEntries(set, line.all);
    if (line.json) {
        WriteLine(ListingJson(entries, line.all));
    } else {
        for (const std::string& row : ListingLines(entries)) WriteLine(row);
    }
    return 0;
}

// The parser writes straight into the request, so HagExtract can hand it on as it stands; replace
// has to build its request from text first.
struct ExtractLine {
    std::string hash_file;
    ExtractRequest request;
    bool quiet = false;
};

// Failures are printed as they are met and counted in the result. With 7 files written and 2
// failed the summary reads "7 files extracted, 2 failed" and the status is 1.
int HagExtract(const ExtractLine& line) {
    const HagSet set = LoadHagSet(line.hash_file);
    const std::unique_ptr<ProgressSink> progress = ProgressFor(line.quiet);
    const ExtractCounts counts = ExtractEntries(
        set, line.request,
        [&progress](const Refusal& failure) {
            // The line would cut through the progress line; it is redrawn
            // at the next update.
            if (progress) progress->Finish();
            // Standard output is flushed before the error line is written, which keeps the two
            // streams in order on a terminal.
            FlushOutput();
            WriteShownErrorLine("tharn: " + failure.Message());
        },
        progress.get());
    std::string summary = Counted(counts.extracted, "file", "files") + " extracted";
    if (counts.failed > 0) summary += ", " + std::to_string(counts.failed) + " failed";
    // -q silences the summary alone; failures have been reported by the callback and still decide
    // the status.
    if (!line.quiet) WriteLine(summary);
    return counts.failed == 0 ? 0 : 1;
}

// output_option is kept beside output_directory because its count tells whether -o was typed,
// whatever text it was given. The pairs stay as typed until RequestOf splits them.
struct ReplaceLine {
    std::string hash_file;
    std::string archive_directory;
    std::string output_directory;
    CLI::Option* output_option = nullptr;
    bool in_place = false;
    bool quiet = false;
    std::vector<std::string> pairs;
};

// Turns the typed line into a request and throws UsageError for a bad one. It touches no file, so
// HagReplace calls it before it takes the lock or loads the set.
ReplaceRequest RequestOf(const ReplaceLine& line) {
    ReplaceRequest request;
    request.archive_directory = line.archive_directory;
    const bool to_folder = line.output_option->count() > 0;
    // Equal means both were given or neither was: true and true, or false and false. Just one of
    // the two passes.
    if (to_folder == line.in_place) throw UsageError{"give either -o OUTDIR or --in-place"};
    request.mode = line.in_place ? ReplaceMode::kInPlace : ReplaceMode::kToFolder;
    request.output_directory = line.output_directory;
    for (const std::string& pair : line.pairs) {
        // The first equals sign splits the pair, so a file name may hold more of them but an entry
        // name can't: a.tt=new=1.tt gives the entry a.tt and the file new=1.tt.
        const std::size_t equals = pair.find('=');
        // Both sides must hold text. "=new.tt" fails with equals at 0, and "a=" fails because
        // equals is 1 and the size is 2.
        if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size())
            throw UsageError{"'" + pair + "' is not NAME=FILE"};
        // Pairs keep their typed order, and an entry named twice is passed on twice; nothing here
        // looks for repeats.
        request.replacements.push_back(Replacement{pair.substr(0, equals), pair.substr(equals + 1)});
    }
    return request;
}

// The steps build on each other: check the command line, take the lock, load the set, write. The
// request is completed here, since its in_place part comes from the lock, which RequestOf doesn't
// have.
int HagReplace(const ReplaceLine& line) {
    ReplaceRequest request = RequestOf(line);
    // Taken before LoadHagSet, so that the offsets and sizes read under it still hold when the
    // archives are written. It is a local of the whole function and so is held until the writing
    // is done.
    std::optional<GameLock> lock = LockForChange(line.hash_file, line.in_place);
    request.in_place = InPlaceRunOf(lock);
    const HagSet set = LoadHagSet(line.hash_file);
    const std::unique_ptr<ProgressSink> progress = ProgressFor(line.quiet);
    const std::vector<ReplacedEntry> replaced = ReplaceEntries(set, request, progress.get());
    // The replacement has been made by now; -q skips just the report.
    if (line.quiet) return 0;
    for (const ReplacedEntry& entry : replaced)
        WriteShownLine("replaced " + entry.name + " in " + entry.archive + ": " + SizeChange(entry.old_size, entry.new_size) +
                  " at " + std::to_string(entry.new_offset));
    return 0;
}

// The parser fills the folders inside request; HagCompact adds the mode and the in-place run.
// output_option again tells a typed -o from an absent one.
struct CompactLine {
    std::string hash_file;
    CompactRequest request;
    CLI::Option* output_option = nullptr;
    bool in_place = false;
    bool quiet = false;
};

int HagCompact(const CompactLine& line) {
    // A copy, because the typed line is const and the mode and in-place run still have to be set.
    CompactRequest request = line.request;
    const bool to_folder = line.output_option->count() > 0;
    // The same rule as in RequestOf: both or neither is refused, and this happens before the lock
    // is taken.
    if (to_folder == line.in_place) throw UsageError{"give either -o OUTDIR or --in-place"};
    request.mode = line.in_place ? ReplaceMode::kInPlace : ReplaceMode::kToFolder;
    // As in HagReplace, the lock comes before the load and lasts until the function returns, so
    // the set can't be read first and locked later.
    std::optional<GameLock> lock = LockForChange(line.hash_file, line.in_place);
    request.in_place = InPlaceRunOf(lock);
    const HagSet set = LoadHagSet(line.hash_file);
    const std::unique_ptr<ProgressSink> progress = ProgressFor(line.quiet);
    const std::vector<CompactedArchive> compacted = CompactArchives(set, request, progress.get());
    if (line.quiet) return 0;
    // SizeChange is given signed sizes here, as it takes an old and a new one to compare; the
    // casts keep the value of any size below 2^63.
    for (const CompactedArchive& archive : compacted)
        WriteShownLine("compacted " + archive.archive + ": " +
                       SizeChange(static_cast<std::int64_t>(archive.old_size), static_cast<std::int64_t>(archive.new_size)));
    return 0;
}

void AddList(CommandSet& commands, CLI::App& hag) {
    // Shared with the callback, which runs after this function has returned; a plain local would
    // leave the options and the callback with dangling references. The other verbs do the same.
    auto line = std::make_shared<ListLine>();
    CLI::App& verb = commands.AddVerb(hag, "list", kListDescription, [line] { return HagList(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    // disable_flag_override refuses a value on the flag, such as --json=false, so that a flag is
    // either typed or absent.
    verb.add_flag("--json", line->json, "print one JSON array, an object per entry in slot order")
        ->disable_flag_override();
    verb.add_flag("--all", line->all, "list the empty slots too (with \"used\": false in JSON)")
        ->disable_flag_override();
}

void AddExtract(CommandSet& commands, CLI::App& hag) {
    auto line = std::make_shared<ExtractLine>();
    CLI::App& verb = commands.AddVerb(hag, "extract", kExtractDescription, [line] { return HagExtract(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    // The transform rewrites the typed text before it is stored, so ExtractEntries sees the folder
    // as platform::FolderArgument returns it. -C goes through the same step.
    verb.add_option("ARCHIVE-DIR", line->request.archive_directory, kArchiveDirDescription)
        ->required()
        ->transform(platform::FolderArgument);
    // Positionals are filled in the order they are added, so the open-ended list has to come after
    // HASHFILE and ARCHIVE-DIR. Zero patterns are allowed and leave the list empty, which asks for
    // every used entry.
    verb.add_option("PATTERN", line->request.patterns, "extract only the entries whose names match")
        ->expected(0, -1)
        ->option_text("PATTERN...");
    verb.add_option("-C", line->request.target_directory,
                    "extract into DIR (default: the current folder; created when missing)")
        ->transform(platform::FolderArgument)
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddReplace(CommandSet& commands, CLI::App& hag) {
    auto line = std::make_shared<ReplaceLine>();
    CLI::App& verb = commands.AddVerb(hag, "replace", kReplaceDescription, [line] { return HagReplace(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->archive_directory, kArchiveDirDescription)->required();
    // At least one pair is required. The parser takes any text here; the form NAME=FILE is checked
    // by RequestOf when the command runs.
    verb.add_option("NAME=FILE", line->pairs, "an entry's stored name and the file of its new data")
        ->required()
        ->option_text("NAME=FILE...");
    // Kept for its count, which RequestOf reads. With -o a -o b the folder is b, and the count is
    // still above zero.
    line->output_option = verb.add_option("-o", line->output_directory, "write the new set into OUTDIR")
                              ->type_name("OUTDIR")
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    CLI::Option* in_place = verb.add_flag("--in-place", line->in_place, "change the set in ARCHIVE-DIR and beside HASHFILE")
                                ->disable_flag_override();
    // Neither option is marked required on its own, since either one will do; RequestOf enforces
    // that exactly one is given.
    MarkOneNeeded({line->output_option, in_place});
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddCompact(CommandSet& commands, CLI::App& hag) {
    auto line = std::make_shared<CompactLine>();
    CLI::App& verb = commands.AddVerb(hag, "compact", kCompactDescription, [line] { return HagCompact(*line); });
    verb.add_option("HASHFILE", line->hash_file, kHashFileDescription)->required();
    verb.add_option("ARCHIVE-DIR", line->request.archive_directory, kArchiveDirDescription)->required();
    // Writes into the request itself, so HagCompact has no folder to copy over, unlike RequestOf.
    line->output_option = verb.add_option("-o", line->request.output_directory, "write the compacted set into OUTDIR")
                              ->type_name("OUTDIR")
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    CLI::Option* in_place = verb.add_flag("--in-place", line->in_place, "change the set in ARCHIVE-DIR and beside HASHFILE")
                                ->disable_flag_override();
    // The check for exactly one of the two stands in HagCompact, which doesn't go through
    // RequestOf; a change to the rule has to be made in both.
    MarkOneNeeded({line->output_option, in_place});
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

}  // namespace

void AddHagCommands(CommandSet& commands) {
    // The noun comes first because each verb is attached to the reference it returns.
    CLI::App& hag = commands.AddNoun("hag", kHagDescription);
    AddList(commands, hag);
    AddExtract(commands, hag);
    AddReplace(commands, hag);
    AddCompact(commands, hag);
}

}  // namespace tharn::cli
