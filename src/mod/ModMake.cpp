// SPDX-License-Identifier: MIT
#include "mod/ModMake.h"

#include <algorithm>
#include <functional>
#include <map>
#include <variant>

#include "archive/EntryTreePath.h"
#include "archive/SetArchives.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/Platform.h"
#include "common/Windows1252.h"
#include "common/OutputPath.h"
#include "mod/EntryDelta.h"
#include "mod/ModFile.h"
#include "mod/ModLimits.h"
#include "mod/ModTargets.h"
#include "mod/Sha256.h"

namespace tharn {

namespace {

// Only the bytes A to Z change, so the bytes of longer UTF-8 characters stay whole and an accented
// capital does not match its small letter. Keys of ExtractedPaths and the paths looked up in
// MakeMod must both pass through here, or they would never meet.
std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct ExtractedEntry {
    std::size_t slot = 0;
    std::string path;  // as extract writes it, for a guess to show
};

// Where `tharn hag extract` puts each used entry, relative to its target
// folder exactly as written there, to the first slot in table order that
// goes there. Extraction refuses a later entry on a path that an earlier one
// took, letter case ignored ("HALL.TT" after "hall.tt"), so a file matches the
// entry extracted to its exact path, never another that folds to it.
std::map<std::string, ExtractedEntry> ExtractedPaths(const HagSet& set) {
    std::map<std::string, ExtractedEntry> paths;
    for (std::size_t slot = 0; slot < set.slots.size(); ++slot) {
        const THashEntry& entry = set.slots[slot].entry;
        if (entry.Used == 0) continue;
        const std::optional<std::string> archive = set.ArchiveName(entry.Sct);
        if (!archive) continue;
        const std::string base = Windows1252ToUtf8(BaseNameOf(*archive));
        if (base.empty() || base.find_first_of("/\\") != std::string::npos) continue;
        const auto tree = TreePathFor(EntryNameText(entry));
        const TreePath* path = std::get_if<TreePath>(&tree);
        if (path == nullptr) continue;
        std::string relative = base;
        for (const std::string& folder : path->folders) relative += "/" + folder;
        relative += "/" + path->file;
        paths.try_emplace(relative, ExtractedEntry{slot, relative});
    }
    return paths;
}

// Every file below folder, as paths relative to it, in name order. Links
// are not followed into folders, so a loop of them ends.
void ListFiles(const std::string& folder, const std::string& relative, std::vector<std::string>& files) {
    std::vector<std::string> names;
    const std::string here = relative.empty() ? folder : folder + "/" + relative;
    if (int error = platform::ListFolder(here, names)) throw CheckedError(here, "cannot read folder: " + SystemReason(error));
    // Sorting makes the result independent of the order in which the system lists a folder.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        platform::FileStatus status;
        if (int error = platform::StatusOfPath(folder + "/" + path, platform::LinkPolicy::kNoFollow, status))
            throw CheckedError(folder + "/" + path, SystemReason(error));
        // The root folder is handed down unchanged and only the relative part grows, so paths from
        // each depth can be compared with the keys of ExtractedPaths.
        if (status.kind == platform::FileKind::kDirectory) ListFiles(folder, path, files);
        else files.push_back(path);
    }
}

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) throw CheckedError(path, "cannot open: " + opened.Reason());
    FileInput& file = *opened.Value();
    if (file.Size() > static_cast<std::uint64_t>(ModLimits::kMaxEntryBytes))
        throw CheckedError(path, "larger than the 128 MiB a mod's entry may hold");
    return file.ReadAll();
}

bool Excluded(const std::string& file, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns)
        if (WildcardMatches(pattern, file)) return true;
    return false;
}

// A file whose path is an entry's in another letter case was most likely
// meant for that entry, and one at the top of the changed folder for the
// entry of that name in a folder: the first such path in name order.
std::string LeftOutLine(const std::string& file, const std::map<std::string, ExtractedEntry>& paths) {
    std::string line = "not an entry of the game, left out: " + file;
    const std::string folded_file = Folded(file);
    const bool top_level = file.find('/') == std::string::npos;
    const std::string tail = "/" + folded_file;
    for (const auto& [path, entry] : paths) {
        const std::string folded = Folded(path);
        if (folded == folded_file ||
            (top_level && folded.size() > tail.size() && folded.compare(folded.size() - tail.size(), tail.size(), tail) == 0))
            return line + " (did you mean " + entry.path + "?)";
    }
    return line;
}

std::string MemberName(std::size_t index) {
    std::string number = std::to_string(index);
    // Index 7 becomes "entries/00007.zst". A number of more than five digits is left whole, so two
    // indexes never share a name.
    if (number.size() < 5) number.insert(0, 5 - number.size(), '0');
    return "entries/" + number + ".zst";
}

// Packs the changed entries (count of them, the i-th given by new_entry, in
// table order) that differ from the game's into a package at output_path.
ModMade PackChanges(const HagSet& set, const std::string& archive_directory, const ModPackage& about,
                    std::size_t count, const std::function<ChangedEntry(std::size_t)>& new_entry,
                    const std::string& output_path, ModMade made) {
    SetArchives archives(set, archive_directory);
    ModPackage package = about;
    package.entries.clear();
    std::vector<std::vector<std::uint8_t>> members;
    for (std::size_t i = 0; i < count; ++i) {
        const ChangedEntry changed = new_entry(i);
        const std::size_t slot = changed.slot;
        const THashEntry& game = set.slots[slot].entry;
        Result<std::vector<std::uint8_t>> old_bytes = ReadArchiveRange(archives, game.Sct, game.FileOfs, game.FileSize);
        if (!old_bytes) throw CheckedError(archives.LabelOf(game.Sct) + ":" + EntryNameText(game), old_bytes.Reason());
        const std::vector<std::uint8_t>& new_bytes = changed.bytes;
        if (new_bytes == old_bytes.Value()) continue;
        EncodedEntry encoded = EncodeEntry(old_bytes.Value(), new_bytes);
        ModEntry entry;
        entry.name = EntryNameText(game);
        entry.archive = archives.LabelOf(game.Sct);
        entry.slot = static_cast<std::int64_t>(slot);
        entry.old_offset = game.FileOfs;
        entry.old_size = game.FileSize;
        entry.old_sha256 = Sha256Hex(old_bytes.Value());
        entry.new_size = static_cast<std::int64_t>(new_bytes.size());
        entry.new_sha256 = Sha256Hex(new_bytes);
        entry.data = MemberName(package.entries.size());
        entry.delta = encoded.delta;
        package.entries.push_back(std::move(entry));
        members.push_back(std::move(encoded.bytes));
    }
    if (package.entries.empty()) {
        made.nothing_differs = true;
        return made;
    }
    const std::vector<std::uint8_t> bytes = ModFileBytes(package, members);
    std::unique_ptr<FileOutput> out = FileOutput::Create(output_path);
    out->Write(bytes);
    out->Close();
    made.entries = package.entries.size();
    made.bytes = bytes.size();
    return made;
}

}  // namespace

ModMade MakeMod(const HagSet& set, const ModMakeRequest& request) {
    ModMade made;
    const std::map<std::string, ExtractedEntry> paths = ExtractedPaths(set);
    std::vector<std::string> files;
    ListFiles(request.changed_directory, "", files);
    std::map<std::size_t, std::string> changed;  // slot -> file, in table order
    for (const std::string& file : files) {
        if (Excluded(file, request.excluded)) continue;
        auto found = paths.find(file);
        if (found != paths.end()) changed.emplace(found->second.slot, file);
        else if (request.strict) made.refusals.push_back("not an entry of the game: " + file);
        else made.left_out.push_back(LeftOutLine(file, paths));
    }
    if (!made.refusals.empty()) return made;

    const std::vector<std::pair<std::size_t, std::string>> ordered(changed.begin(), changed.end());
    return PackChanges(set, request.archive_directory, request.about, ordered.size(),
                       [&](std::size_t i) {
                           const auto& [slot, file] = ordered[i];
                           return ChangedEntry{slot, ReadWhole(request.changed_directory + "/" + file)};
                       },
                       request.output_path, std::move(made));
}

ModMade MakeModOfEntries(const HagSet& set, const std::string& archive_directory, const ModPackage& about,
                         const std::vector<ChangedEntry>& changed, const std::string& output_path) {
    std::vector<const ChangedEntry*> in_table_order;
    for (const ChangedEntry& entry : changed) in_table_order.push_back(&entry);
    std::sort(in_table_order.begin(), in_table_order.end(),
              [](const ChangedEntry* a, const ChangedEntry* b) { return a->slot < b->slot; });
    return PackChanges(set, archive_directory, about, in_table_order.size(),
                       [&](std::size_t i) { return *in_table_order[i]; }, output_path, ModMade{});
}

}  // namespace tharn
