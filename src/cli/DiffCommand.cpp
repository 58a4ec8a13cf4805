// SPDX-License-Identifier: MIT
// tharn diff: the command line over comparison/, and its printing. This
// file tells what each side is, opens it as an entry set (a catalogue, with
// mods laid over it, or a folder) and prints what the core finds.
#include "cli/DiffCommand.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "cli/CommandOptions.h"
#include "cli/ModsOverGame.h"
#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/Platform.h"
#include "comparison/DifferenceFolder.h"
#include "comparison/DifferenceJson.h"
#include "comparison/DifferenceText.h"
#include "comparison/EntryComparison.h"
#include "comparison/EntrySet.h"

namespace tharn::cli {

namespace {

// Compares two sides given on the command line and turns the outcome into output and an exit
// status. AddDiffCommands binds the arguments to a DiffLine, DiffRun guards the run, and Diff
// opens both sides with OpenSide and passes their entry sets to CompareEntrySets. The results come
// back through callbacks that print or collect differences and note trouble. Trouble with one
// entry or picture is noted and outranks differences in the status, while a side that cannot be
// opened ends the run at once.
constexpr const char* kDiffDescription =
    "Compares A with B entry by entry and prints one line per entry that differs: added, removed or changed, and "
    "for a change what changed in its format's terms (a scene's fields, hotspots, keys, rails and depths; a TT, "
    "COD or SS file's size, palette and pixels, per frame for SS; else its size and first differing byte). Each "
    "of A and B is a game (HASHFILE, its archives in its folder), a game with mods over it "
    "(HASHFILE+MOD.thmod[+MOD.thmod...]) or a folder laid out as tharn hag extract lays a game out. Exit "
    "status: 0 no difference, 1 differences, 2 trouble (a side or an entry that cannot be read, a picture not "
    "written).";

// Trouble, as diff and cmp tell it apart from a difference.
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

struct DiffLine {
    std::string old_side;
    std::string new_side;
    std::string old_archives;
    std::string new_archives;
    bool json = false;
    std::string output_folder;
};

bool Exists(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0;
}

bool IsFolder(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kDirectory;
}

// What a side's argument names: a path that exists is the game or folder
// it names; else each "+PART" from the right is a mod over what stands
// before it, until what is left exists (or has no "+" left).
struct SideWords {
    std::string path;
    std::vector<std::string> mods;
};

// Peels mods off from the right until the path exists. For "G.has+A.thmod+B.thmod", where only
// G.has exists, the first round takes B.thmod and the second A.thmod. Since an existing path is
// never split, a file whose own name has a "+" is found whole.
SideWords SplitSide(const std::string& argument) {
    SideWords words{argument, {}};
    while (!Exists(words.path)) {
        const std::size_t plus = words.path.rfind('+');
        // A "+" at the very start is not split off, as that would leave an empty path.
        if (plus == std::string::npos || plus == 0) break;
        // Put in front because the parts are found from last to first; mods ends up in the order
        // they were typed.
        words.mods.insert(words.mods.begin(), words.path.substr(plus + 1));
        words.path.resize(plus);
    }
    // Nothing along the way exists, so the split is undone and the refusal names the argument as
    // it was typed.
    if (!Exists(words.path)) return SideWords{argument, {}};
    return words;
}

// An opened side: the catalogue its set reads from, which must outlive it.
struct OpenedSide {
    // On the heap, so that its address stays the same when the OpenedSide is moved into the
    // optional. Declared before entries, it is also destroyed after them.
    std::unique_ptr<Catalogue> catalogue;
    EntrySet entries;
};

void WriteTrouble(const std::string& message) {
    // Puts out the lines printed so far, so that the message comes after them where both streams
    // go to one terminal.
    FlushOutput();
    WriteShownErrorLine("tharn: " + message);
}

// The side, or nothing once its refusal is printed.
std::optional<OpenedSide> OpenSide(const std::string& argument, const std::string& archives,
                                   const std::string& option) {
    const SideWords words = SplitSide(argument);
    OpenedSide side;
    // A folder is a side of its own only without mods; with mods, the path goes on to
    // Catalogue::Open like any hash file.
    if (IsFolder(words.path) && words.mods.empty()) {
        // Thrown, not returned, and DiffRun does not catch it: a wrong command line ends as a
        // UsageError and not as status 2.
        if (!archives.empty()) throw UsageError{option + " is for a game, and " + argument + " is a folder"};
        Result<EntrySet> entries = EntriesOfFolder(words.path);
        if (!entries) {
            WriteTrouble(entries.Refused().Message());
            return std::nullopt;
        }
        side.entries = std::move(entries).Value();
        return side;
    }
    Result<Catalogue> opened =
        archives.empty() ? Catalogue::Open(words.path) : Catalogue::Open(words.path, archives);
    if (!opened) {
        WriteTrouble(opened.Refused().Message());
        return std::nullopt;
    }
    side.catalogue = std::make_unique<Catalogue>(std::move(opened).Value());
    // Mods go on before the entries are taken from the catalogue, because an overlay changes an
    // entry's size and whether it is available.
    if (!words.mods.empty() && !LayModsOver(*side.catalogue, words.mods)) return std::nullopt;
    side.entries = EntriesOfCatalogue(*side.catalogue);
    return side;
}

int Diff(const DiffLine& line) {
    const std::optional<OpenedSide> old_side = OpenSide(line.old_side, line.old_archives, "--archives-a");
    if (!old_side) return kTrouble;
    const std::optional<OpenedSide> new_side = OpenSide(line.new_side, line.new_archives, "--archives-b");
    if (!new_side) return kTrouble;
    std::optional<DifferenceFolder> pictures;
    // Opened before anything is compared, so a folder that cannot be used ends the run before any
    // difference is printed.
    if (!line.output_folder.empty()) {
        pictures.emplace();
        if (const Result<void> opened = pictures->Open(line.output_folder); !opened) {
            WriteTrouble(opened.Refused().Message());
            return kTrouble;
        }
    }
    bool trouble = false;
    ComparisonOptions options;
    // diff has no -j of its own; this gives the number of cores, or 1 where that is unknown.
    options.jobs = JobCount({}, false);
    options.old_label = line.old_side;
    options.new_label = line.new_side;
    if (pictures) {
        options.changed_picture = [&](const std::string& entry, const PictureChange& change,
                                      const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
            const Result<std::string> written = pictures->Write(entry, change, old_picture, new_picture);
            if (written) return written.Value();
            trouble = true;
            WriteTrouble(written.Refused().Message());
            // The empty name stands for a picture that was not written. The comparison goes on,
            // and trouble decides the status at the end.
            return std::string();
        };
    }
    std::vector<EntryDifference> differences;
    std::size_t count = 0;
    ComparisonCallbacks callbacks;
    callbacks.difference = [&](EntryDifference difference) {
        ++count;
        // JSON is one document and has to wait for the last difference; text lines are printed as
        // they come, so a long comparison shows its progress.
        if (line.json) differences.push_back(std::move(difference));
        else WriteShownLine(DifferenceLine(difference));
    };
    callbacks.trouble = [&](const Refusal& refusal) {
        trouble = true;
        WriteTrouble(refusal.Message());
    };
    CompareEntrySets(old_side->entries, new_side->entries, options, callbacks);
    // Written even after trouble, holding the differences that were found.
    if (line.json) WriteLine(ComparisonJsonText(line.old_side, line.new_side, differences));
    // Tested first: three differences and one unreadable entry give 2, not 1, since the comparison
    // was not complete.
    if (trouble) return kTrouble;
    return count > 0 ? kDifferent : 0;
}

int DiffRun(const DiffLine& line) {
    // A checked failure is trouble too, not a difference: diff's 2.
    try {
        return Diff(line);
    } catch (const CheckedError& error) {
        WriteTrouble(error.File() + ": " + error.Reason());
        return kTrouble;
    }
}

}  // namespace

void AddDiffCommands(CommandSet& commands) {
    // Shared with the run's lambda because parsing and running happen after this function returns,
    // while the options below keep references to the fields.
    auto line = std::make_shared<DiffLine>();
    CLI::App& verb = commands.AddCommand("diff", kDiffDescription, [line] { return DiffRun(*line); });
    verb.add_option("A", line->old_side, "the old side: HASHFILE, HASHFILE+MOD.thmod... or a folder")->required();
    verb.add_option("B", line->new_side, "the new side, as A")->required();
    verb.add_option("--archives-a", line->old_archives, "the folder of A's archives (default: its hash file's)")
        ->type_name("DIR");
    verb.add_option("--archives-b", line->new_archives, "the folder of B's archives (default: its hash file's)")
        ->type_name("DIR");
    verb.add_flag("--json", line->json, "print the differences as one JSON document")->disable_flag_override();
    verb.add_option("-o,--output", line->output_folder,
                    "write DIR/NAME.diff.png for each changed picture: the new one with its changed pixels "
                    "outlined, the old one beside it; DIR is created when missing")
        ->type_name("DIR");
}

}  // namespace tharn::cli
