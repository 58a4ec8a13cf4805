// SPDX-License-Identifier: MIT
#include "archive/HagExtract.h"

#include <map>
#include <optional>
#include <variant>

#include "archive/DataCopy.h"
#include "archive/EntryTreePath.h"
#include "archive/SetArchives.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/PathSeparators.h"
#include "common/SafeFolder.h"
#include "common/Windows1252.h"
#include "extract/OutputPath.h"

namespace tharn {

bool NameSelected(const std::string& name_text, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return true;
    for (const std::string& pattern : patterns)
        if (WildcardMatches(pattern, name_text)) return true;
    return false;
}

namespace {

struct Selected {
    std::size_t slot;
    std::uint64_t bytes;
};

// The base-name folders below DIR, each made and opened once.
class BaseFolderCache {
public:
    explicit BaseFolderCache(const SafeFolder& root) : root_(root) {}

    // The folder, or null with the reason.
    const SafeFolder* FolderFor(const std::string& base, std::string& reason) {
        auto [place, fresh] = folders_.try_emplace(base);
        Entry& entry = place->second;
        if (fresh) {
            SafeFolder opened;
            if (int error = root_.OpenBelow(base, FolderCreation::kCreateLast, opened))
                entry.reason = "cannot open folder " + base + ": " + SystemReason(error);
            else
                entry.folder = std::move(opened);
        }
        reason = entry.reason;
        return entry.folder ? &*entry.folder : nullptr;
    }

private:
    struct Entry {
        std::optional<SafeFolder> folder;
        std::string reason;
    };
    const SafeFolder& root_;
    std::map<std::string, Entry> folders_;
};

// The folder a file goes to, each level below base made when missing and
// opened without following a link; nullopt with the reason.
std::optional<SafeFolder> OpenLevels(const SafeFolder& base, const std::vector<std::string>& folders,
                                     std::string& reason) {
    std::optional<SafeFolder> level;
    std::string walked;
    for (const std::string& name : folders) {
        walked += walked.empty() ? name : "/" + name;
        SafeFolder next;
        const SafeFolder& above = level ? *level : base;
        if (int error = above.OpenBelow(name, FolderCreation::kCreateLast, next)) {
            reason = "cannot open folder " + walked + ": " + SystemReason(error);
            return std::nullopt;
        }
        level = std::move(next);
    }
    if (!level) {
        // No folders of its own: the caller uses base itself.
        return std::nullopt;
    }
    return level;
}

// The base folder's name for an archive, or the reason it has none that can
// be used.
std::optional<std::string> UsableBase(const std::string& archive_name, std::string& reason) {
    // On disk as its Windows-1252 text in UTF-8, as the stored names are.
    const std::string base = Windows1252ToUtf8(BaseNameOf(archive_name));
    if (base.empty()) {
        reason = "refused (the archive name has no base before its \".\")";
        return std::nullopt;
    }
    if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos) {
        reason = "refused (the archive's base name holds a separator)";
        return std::nullopt;
    }
    return base;
}

class Extraction {
public:
    Extraction(const HagSet& set, const ExtractRequest& request, const SafeFolder& root,
               const std::function<void(const EntryFailure&)>& report, ProgressSink* progress)
        : set_(set), archives_(set, request.archive_directory), bases_(root), report_(report), progress_(progress) {}

    ExtractCounts Run(const std::vector<Selected>& selected, std::uint64_t total_bytes) {
        counts_progress_.files_total = selected.size();
        counts_progress_.bytes_total = total_bytes;
        if (progress_) progress_->Update(counts_progress_);
        for (const Selected& one : selected) {
            const THashEntry& entry = set_.slots[one.slot].entry;
            std::string reason;
            if (Extract(entry, reason)) {
                ++counts_.extracted;
            } else {
                ++counts_.failed;
                report_(EntryFailure{archives_.LabelOf(entry.Sct), EntryNameText(entry), reason});
            }
            ++counts_progress_.files_done;
            // Failed entries count as done, so that the line reaches 100%.
            counts_progress_.bytes_done = done_before_ += one.bytes;
            if (progress_) progress_->Update(counts_progress_);
        }
        return counts_;
    }

private:
    bool Extract(const THashEntry& entry, std::string& reason) {
        const std::string name_text = EntryNameText(entry);
        const auto path = TreePathFor(name_text);
        if (const auto* refusal = std::get_if<PathRefusal>(&path)) {
            reason = "refused (" + refusal->reason + ")";
            return false;
        }
        const TreePath& tree_path = std::get<TreePath>(path);
        FileInput* archive = archives_.Open(entry.Sct, reason);
        if (archive == nullptr) return false;
        const std::uint64_t archive_size = archive->Size();
        if (entry.FileOfs < 0 || entry.FileSize < 0 ||
            static_cast<std::uint64_t>(entry.FileOfs) + static_cast<std::uint64_t>(entry.FileSize) > archive_size) {
            reason = "data at " + std::to_string(entry.FileOfs) + " (" + std::to_string(entry.FileSize) +
                     " bytes) reach outside the archive (" + std::to_string(archive_size) + " bytes)";
            return false;
        }
        std::optional<std::string> base = UsableBase(*set_.ArchiveName(entry.Sct), reason);
        if (!base) return false;
        const SafeFolder* base_folder = bases_.FolderFor(*base, reason);
        if (base_folder == nullptr) return false;
        std::optional<SafeFolder> leaf;
        if (!tree_path.folders.empty()) {
            leaf = OpenLevels(*base_folder, tree_path.folders, reason);
            if (!leaf) return false;
        }
        const SafeFolder& folder = leaf ? *leaf : *base_folder;
        platform::Handle file;
        if (int error = folder.CreateNewFile(tree_path.file, file)) {
            reason = "cannot create file: " + SystemReason(error);
            return false;
        }
        const std::string shown = *base + "/" + name_text;
        CopyData(*archive, static_cast<std::uint64_t>(entry.FileOfs), static_cast<std::uint64_t>(entry.FileSize), file,
                 shown, [this](std::uint64_t bytes) {
                     counts_progress_.bytes_done += bytes;
                     if (progress_) progress_->Update(counts_progress_);
                 });
        if (int error = file.Close()) throw CheckedError(shown, SystemReason(error));
        return true;
    }

    const HagSet& set_;
    SetArchives archives_;
    BaseFolderCache bases_;
    const std::function<void(const EntryFailure&)>& report_;
    ProgressSink* progress_;
    ExtractCounts counts_;
    ProgressCounts counts_progress_;
    std::uint64_t done_before_ = 0;
};

// Creates the folders on the way to DIR that are missing, as mkdir -p does
// (OpenRoot creates DIR itself). The path is the user's, so a link on it is
// followed as the user would expect; only the tree below DIR is the data's.
// A failure, usually a level that exists, shows in the open of DIR.
void MakeLevelsAbove(const std::string& path) {
    for (std::size_t at = NextSeparator(path); at != std::string::npos; at = NextSeparator(path, at + 1))
        if (at > 0 && !platform::IsSeparator(path[at - 1])) platform::MakeFolderIn(nullptr, path.substr(0, at));
}

}  // namespace

ExtractCounts ExtractEntries(const HagSet& set, const ExtractRequest& request,
                             const std::function<void(const EntryFailure&)>& report_failure, ProgressSink* progress) {
    MakeLevelsAbove(request.target_directory);
    SafeFolder root;
    if (int error = SafeFolder::OpenRoot(request.target_directory, FolderCreation::kCreateLast, root))
        throw CheckedError(request.target_directory.empty() ? "." : request.target_directory,
                           "cannot open folder: " + SystemReason(error));
    std::vector<Selected> selected;
    std::uint64_t total_bytes = 0;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& entry = set.slots[i].entry;
        if (entry.Used == 0 || !NameSelected(EntryNameText(entry), request.patterns)) continue;
        const std::uint64_t bytes = entry.FileSize > 0 ? static_cast<std::uint64_t>(entry.FileSize) : 0;
        selected.push_back(Selected{i, bytes});
        total_bytes += bytes;
    }
    Extraction extraction(set, request, root, report_failure, progress);
    struct FinishOnExit {
        ProgressSink* sink;
        ~FinishOnExit() {
            if (sink) sink->Finish();
        }
    } finish{progress};
    return extraction.Run(selected, total_bytes);
}

}  // namespace tharn
