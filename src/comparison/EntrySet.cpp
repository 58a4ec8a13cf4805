// SPDX-License-Identifier: MIT
#include "comparison/EntrySet.h"

#include <algorithm>
#include <set>
#include <vector>

#include "archive/EntryTreePath.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/Platform.h"

namespace tharn {

namespace {

// The files below folder/relative, added under their paths; folders are
// entered, links and everything else taken as files.
void AddFiles(const std::string& folder, const std::string& relative, EntrySet& set) {
    // `relative` is empty just at the top of the walk; leaving out the slash there keeps paths
    // free of a leading "/", so they match the names a catalogue gives.
    const std::string here = relative.empty() ? folder : folder + "/" + relative;
    std::vector<std::string> names;
    if (const int error = platform::ListFolder(here, names))
        throw CheckedError(here, "cannot read folder: " + SystemReason(error));
    // The map puts the entries in order by itself; sorting here fixes the order in which files are
    // looked at, so of several failures the same one is thrown each time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        const std::string full = folder + "/" + path;
        platform::FileStatus status;
        // With links not followed, a link to a folder does not count as a directory, so a link
        // pointing back up the tree cannot make the recursion endless.
        if (const int error = platform::StatusOfPath(full, platform::LinkPolicy::kNoFollow, status))
            throw CheckedError(full, SystemReason(error));
        if (status.kind == platform::FileKind::kDirectory) {
            AddFiles(folder, path, set);
            continue;
        }
        SetEntry entry;
        entry.size = static_cast<std::int64_t>(status.size);
        // `full` is captured by value because the function outlives this loop step. The file is
        // opened at the call, so a large folder holds no open files while it is being listed.
        entry.open = [full]() -> Result<std::unique_ptr<Input>> {
            Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(full);
            if (!opened) return Refusal{"cannot open: " + opened.Reason(), full};
            return std::unique_ptr<Input>(std::move(opened).Value());
        };
        set.emplace(path, std::move(entry));
    }
}

}  // namespace

EntrySet EntriesOfCatalogue(const Catalogue& catalogue) {
    EntrySet set;
    // Extract writes a path once, its letter case ignored (EntryPathClaims).
    std::set<std::string> claimed;
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CatalogueEntry& entry = entries[index];
        const std::string path = ExtractedPathFor(entry.archive_name, entry.stored_name);
        // An empty path marks an entry left out of the set. The folded path is claimed separately
        // because the map tells letter case apart: "ROOMS/a.def" and "rooms/A.DEF" would otherwise
        // both get in.
        if (path.empty() || !claimed.insert(AsciiFolded(path)).second) continue;
        SetEntry compared;
        compared.size = entry.size;
        // The catalogue is held by reference, the index by value. The index is the position in the
        // catalogue's table, not in this set, which skips entries and sorts by name.
        compared.open = [&catalogue, index] { return catalogue.OpenEntry(index); };
        set.emplace(path, std::move(compared));
    }
    return set;
}

Result<EntrySet> EntriesOfFolder(const std::string& folder) {
    platform::FileStatus status;
    // Unlike the files below it, the folder named by the caller may itself be a link.
    if (const int error = platform::StatusOfPath(folder, platform::LinkPolicy::kFollow, status))
        return Refusal{SystemReason(error), folder};
    if (status.kind != platform::FileKind::kDirectory) return Refusal{"not a folder", folder};
    EntrySet set;
    AddFiles(folder, "", set);
    return set;
}

}  // namespace tharn
