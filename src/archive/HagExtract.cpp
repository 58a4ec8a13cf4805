// SPDX-License-Identifier: MIT
#include "archive/HagExtract.h"

#include <variant>

#include "archive/EntryPathClaims.h"
#include "archive/EntryTreePath.h"
#include "archive/SetArchives.h"
#include "common/CheckedError.h"
#include "common/CountedNoun.h"
#include "common/DirectorySearch.h"
#include "common/FileOutput.h"
#include "common/FolderMaker.h"
#include "common/OutputPath.h"
#include "common/PathNames.h"
#include "common/Windows1252.h"

namespace tharn {

// Both sides go through WithForwardSlashes, so a pattern typed as "art\*" also finds a name stored
// as "art/x". The first matching pattern settles it; their order has no effect.
bool NameSelected(const std::string& name_text, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return true;
    const std::string name = WithForwardSlashes(name_text);
    for (const std::string& pattern : patterns)
        if (WildcardMatches(WithForwardSlashes(pattern), name)) return true;
    return false;
}

namespace {

// One entry to extract: its index in the set's slots, and the bytes it adds to the progress total,
// which are 0 for a negative stored size.
struct Selected {
    std::size_t slot;
    std::uint64_t bytes;
};

// The folder levels shown in a message: base, or the levels below it up to
// the one that failed.
std::string LevelsShown(const std::vector<std::string>& levels, std::size_t failed) {
    // Level 0 is the base folder itself. With levels {"base", "a", "b"}, a failure at 2 gives
    // "a/b" without the base. The index must lie within levels.
    if (failed == 0) return levels.front();
    std::string shown;
    for (std::size_t i = 1; i <= failed; ++i) shown += i == 1 ? levels[i] : "/" + levels[i];
    return ShownPath(shown);
}

// The base folder's name for an archive, or the refusal when it has none
// that can be used.
Result<std::string> UsableBase(const std::string& archive_name) {
    // On disk as its Windows-1252 text in UTF-8, as the stored names are.
    const std::string base = Windows1252ToUtf8(BaseNameOf(archive_name));
    if (base.empty()) return Refusal{"refused (the archive name has no base before its \".\")"};
    // The base becomes a single element of the list of folder levels, so a separator inside it
    // would make one element stand for several levels.
    if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos)
        return Refusal{"refused (the archive's base name holds a separator)"};
    return base;
}

// One run over the selected entries. The claims last as long as the object, so a later entry is
// checked against the paths of all earlier ones. The set, the folders and the report function are
// held by reference and must outlive it. Counts add up from zero, so Run is meant to be called
// once per object.
class Extraction {
public:
    Extraction(const HagSet& set, const ExtractRequest& request, FolderMaker& folders,
               const std::function<void(const Refusal&)>& report, ProgressSink* progress)
        : set_(set), archives_(set, request.archive_directory), folders_(folders), report_(report), progress_(progress) {}

    ExtractCounts Run(const std::vector<Selected>& selected, std::uint64_t total_bytes) {
        counts_progress_.files_total = selected.size();
        counts_progress_.bytes_total = total_bytes;
        if (progress_) progress_->Update(counts_progress_);
        // The order matters: of two entries that lead to the same file, the first claims the path
        // and the second is refused.
        for (const Selected& one : selected) {
            const THashEntry& entry = set_.slots[one.slot].entry;
            // A Refusal fails this entry alone. A CheckedError is not caught here and ends the
            // whole run.
            if (const Result<void> extracted = Extract(entry)) {
                ++counts_.extracted;
            } else {
                ++counts_.failed;
                report_(Refusal{extracted.Reason(), archives_.LabelOf(entry.Sct) + ":" + EntryNameText(entry)});
            }
            ++counts_progress_.files_done;
            // Failed entries count as done, so that the line reaches 100%.
            counts_progress_.bytes_done = done_before_ += one.bytes;
            if (progress_) progress_->Update(counts_progress_);
        }
        return counts_;
    }

private:
    // Writes the entry's file, or tells why it was not written.
    Result<void> Extract(const THashEntry& entry) {
        // Each check that needs no writing comes before the folders and the file are made, so an
        // entry refused by one of them creates nothing on disk.
        const std::string name_text = EntryNameText(entry);
        const auto path = TreePathFor(name_text);
        if (const auto* refusal = std::get_if<PathRefusal>(&path)) return Refusal{"refused (" + refusal->reason + ")"};
        const TreePath& tree_path = std::get<TreePath>(path);
        const Result<FileInput*> opened = archives_.Open(entry.Sct);
        if (!opened) return opened.Refused();
        FileInput* archive = opened.Value();
        const std::uint64_t archive_size = archive->Size();
        // Negative values are tested first, as the casts would turn them into huge numbers. The
        // sum is taken in 64 bits, where two 32-bit values cannot overflow. In an archive of 100
        // bytes, offset 90 with size 10 passes, ending exactly at the end, and with size 11 is
        // refused.
        if (entry.FileOfs < 0 || entry.FileSize < 0 ||
            static_cast<std::uint64_t>(entry.FileOfs) + static_cast<std::uint64_t>(entry.FileSize) > archive_size) {
            return Refusal{"data at " + std::to_string(entry.FileOfs) + " (" + Counted(entry.FileSize, "byte", "bytes") +
                           ") reach outside the archive (" + Counted(archive_size, "byte", "bytes") + ")"};
        }
        const Result<std::string> base = UsableBase(*set_.ArchiveName(entry.Sct));
        if (!base) return base.Refused();
        std::vector<std::string> levels{base.Value()};
        levels.insert(levels.end(), tree_path.folders.begin(), tree_path.folders.end());
        levels.push_back(tree_path.file);
        // The base is part of the claim, so equal names from archives with different bases do not
        // collide. The claim comes after the range check, so an entry refused there does not block
        // a later one; an entry that fails further down keeps its claim.
        const std::string earlier = claims_.Claim(levels, archives_.LabelOf(entry.Sct) + ":" + name_text);
        if (!earlier.empty()) return Refusal{OverwritesEarlierEntry(earlier)};
        // Only folders are left for FolderAt, with the base at index 0, which is what LevelsShown
        // expects of the failed level.
        levels.pop_back();
        FolderMaker::LevelFailure failure;
        const SafeFolder* folder = folders_.FolderAt(levels, &failure);
        if (folder == nullptr)
            return Refusal{"cannot open folder " + LevelsShown(levels, failure.level) + ": " + SystemReason(failure.error)};
        const std::string shown = JoinPath(base.Value(), name_text);
        int error = 0;
        std::unique_ptr<FileOutput> file = FileOutput::TryCreateIn(*folder, tree_path.file, shown, &error, tree_path.file);
        if (file == nullptr) return Refusal{"cannot create file: " + SystemReason(error)};
        file->CopyFrom(*archive, static_cast<std::uint64_t>(entry.FileOfs), static_cast<std::uint64_t>(entry.FileSize),
                       [this](std::uint64_t bytes) {
                           // Moves the count on within a large entry; Run replaces the sum with
                           // the exact one when the entry is done.
                           counts_progress_.bytes_done += bytes;
                           if (progress_) progress_->Update(counts_progress_);
                       });
        // Closed before success is returned, so an entry counts as extracted only once its file is
        // closed.
        file->Close();
        return {};
    }

    const HagSet& set_;
    SetArchives archives_;
    FolderMaker& folders_;
    EntryPathClaims claims_;
    const std::function<void(const Refusal&)>& report_;
    ProgressSink* progress_;
    ExtractCounts counts_;
    ProgressCounts counts_progress_;
    // The sizes of all finished entries, failed ones included. Bytes_done is set from it, not
    // added to, since the copy steps have already moved it. After a refused entry of 100 bytes,
    // one of 50 runs from 100 to 150 and is then set to 150.
    std::uint64_t done_before_ = 0;
};

}  // namespace

ExtractCounts ExtractEntries(const HagSet& set, const ExtractRequest& request,
                             const std::function<void(const Refusal&)>& report_failure, ProgressSink* progress) {
    // A pattern that selects nothing is a mistake, not an empty success.
    for (const std::string& pattern : request.patterns) {
        // Each pattern is tried alone, as the whole list would hide one that matches nothing
        // behind another that does. This precedes the making of folders, so a mistyped pattern
        // leaves the disk untouched.
        bool matched = false;
        for (std::size_t i = 0; i < set.slots.size() && !matched; ++i)
            matched = set.slots[i].entry.Used != 0 && NameSelected(EntryNameText(set.slots[i].entry), {pattern});
        if (!matched) throw CheckedError(pattern, "no entry matches this pattern");
    }
    // The folders on the way to DIR are the user's path: made as mkdir -p
    // makes them (a failure shows in the open of DIR below).
    static_cast<void>(MakeFolderPath(request.target_directory));
    FolderMaker folders;
    if (int error = FolderMaker::OpenRoot(request.target_directory, folders))
        throw CheckedError(request.target_directory.empty() ? "." : request.target_directory,
                           "cannot open folder: " + SystemReason(error));
    std::vector<Selected> selected;
    std::uint64_t total_bytes = 0;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& entry = set.slots[i].entry;
        if (entry.Used == 0 || !NameSelected(EntryNameText(entry), request.patterns)) continue;
        // A negative size would wrap to an enormous total; it counts as 0 here and Extract refuses
        // the entry later.
        const std::uint64_t bytes = entry.FileSize > 0 ? static_cast<std::uint64_t>(entry.FileSize) : 0;
        selected.push_back(Selected{i, bytes});
        total_bytes += bytes;
    }
    Extraction extraction(set, request, folders, report_failure, progress);
    // Finish is called from a destructor so that the progress display is also ended when Run
    // throws.
    struct FinishOnExit {
        ProgressSink* sink;
        ~FinishOnExit() {
            if (sink) sink->Finish();
        }
    } finish{progress};
    return extraction.Run(selected, total_bytes);
}

}  // namespace tharn
