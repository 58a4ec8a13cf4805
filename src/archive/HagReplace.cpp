// SPDX-License-Identifier: MIT
#include "archive/HagReplace.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "archive/DataCopy.h"
#include "archive/SetArchives.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/PathSeparators.h"
#include "formats/HashWriter.h"

namespace tharn {

namespace {

// Gives chosen entries of an archive set new data and writes a hash file whose table points at it.
// ReplaceEntries first builds a ReplacePlan, which checks the replacements and fixes each one's
// offset and size in a changed copy of the table. WriteToFolder then writes a whole new set
// elsewhere, or WriteInPlace appends to the existing archives. Both must put the data exactly
// where the plan said, so they keep the plan's order of appends. The hash file is renamed into
// place last, because until then the old table is the valid one.
constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();

// One replacement once its entry, its data and its new place are known.
struct Planned {
    std::size_t slot = 0;
    std::uint8_t number = 0;
    // Exactly one of data and bytes is set; WriteNewData tests bytes first.
    std::unique_ptr<FileInput> data;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // instead of data
    std::int32_t new_size = 0;
    std::int32_t new_offset = 0;
    // True when new_offset lies at or past the archive's old end; false when the data overwrite
    // the entry's old place.
    bool appended = false;
};

// "out/a.hag" gives "out", "a.hag" gives "." and "/a.hag" gives "/", where a plain substr would
// give an empty string.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Finds the one used entry with this name, letter case ignored. Several matches are an error
// rather than a pick of the first; a replacement that carries a slot number skips this search and
// so can still reach such an entry.
std::size_t SlotNamed(const HagSet& set, const std::string& name) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& entry = set.slots[i].entry;
        if (entry.Used != 0 && NamesEqualIgnoringCase(EntryNameText(entry), name)) found.push_back(i);
    }
    if (found.empty()) throw CheckedError(name, "no used entry has this name");
    if (found.size() > 1)
        throw CheckedError(name, std::to_string(found.size()) + " used entries have this name");
    return found.front();
}

// Whether the new data can go where the entry's old data lie: they fit, the
// old place is inside the archive, and no other used entry's data overlap it.
bool FitsInOldPlace(const HagSet& set, std::size_t slot, std::int32_t new_size, std::uint64_t archive_size) {
    const THashEntry& entry = set.slots[slot].entry;
    // Offsets and sizes are signed in the table, so negative ones are turned away before the casts
    // to unsigned below.
    if (entry.FileOfs < 0 || entry.FileSize < 0 || new_size > entry.FileSize) return false;
    const auto begin = static_cast<std::uint64_t>(entry.FileOfs);
    const std::uint64_t end = begin + static_cast<std::uint64_t>(entry.FileSize);
    if (end > archive_size) return false;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& other = set.slots[i].entry;
        // Entries without data occupy no place, and entries of other archives cannot collide with
        // this one.
        if (i == slot || other.Used == 0 || other.Sct != entry.Sct || other.FileSize <= 0) continue;
        const auto other_begin = static_cast<std::int64_t>(other.FileOfs);
        const std::int64_t other_end = other_begin + other.FileSize;
        // Both ranges exclude their end. With old data at 200 to 300, an entry at 300 to 400 does
        // not overlap (300 < 300 is false), while one at 250 to 260 does. The comparison is signed
        // because the other entry's offset may be negative.
        if (other_begin < static_cast<std::int64_t>(end) && static_cast<std::int64_t>(begin) < other_end) return false;
    }
    return true;
}

class ReplacePlan {
public:
    // Does all the checking and placing before any output is written, so a bad request throws with
    // the set untouched. The old table in set stays as it was; only the copy in new_hash_ changes.
    ReplacePlan(const HagSet& set, const ReplaceRequest& request)
        : set_(set), request_(request), archives_(set, request.archive_directory), new_hash_(set.hash_bytes) {
        std::set<std::size_t> slots_taken;
        std::map<std::uint8_t, std::uint64_t> ends;  // each archive's end as the appends grow it
        for (const Replacement& replacement : request.replacements) {
            Planned planned;
            planned.slot = replacement.slot ? *replacement.slot : SlotNamed(set, replacement.name);
            // Needed for slots given by number, which may be out of range or unused; SlotNamed
            // returns only used ones.
            if (planned.slot >= set.slots.size() || set.slots[planned.slot].entry.Used == 0)
                throw CheckedError(replacement.name, "no used entry has this slot");
            // Two replacements may reach the same slot by different routes, such as a name and a
            // slot number, so the resolved slot is compared and not the name.
            if (!slots_taken.insert(planned.slot).second) throw CheckedError(replacement.name, "named twice");
            const THashEntry& entry = set.slots[planned.slot].entry;
            planned.number = entry.Sct;
            std::uint64_t size = 0;
            if (replacement.bytes) {
                planned.bytes = replacement.bytes;
                size = planned.bytes->size();
            } else {
                std::string reason;
                planned.data = FileInput::Open(replacement.file, reason);
                if (!planned.data) throw CheckedError(replacement.file, "cannot open: " + reason);
                size = planned.data->Size();
            }
            if (size > kLargestOffset) throw CheckedError(replacement.file, "larger than 2^31 - 1 bytes");
            planned.new_size = static_cast<std::int32_t>(size);
            FileInput* archive = ArchiveOf(entry.Sct);
            // try_emplace sets the end from the archive's size the first time only; later
            // replacements see the end as already moved. For an archive of 1000 bytes, appends of
            // 300 and 50 bytes get offsets 1000 and 1300 and leave the end at 1350.
            auto [end, fresh] = ends.try_emplace(entry.Sct, archive->Size());
            // Old places are reused only in a new folder. In place every replacement is appended,
            // so the old data stay intact and cutting the archive back undoes the change.
            if (request.mode == ReplaceMode::kToFolder &&
                FitsInOldPlace(set, planned.slot, planned.new_size, archive->Size())) {
                planned.new_offset = entry.FileOfs;
            } else {
                // Checks the end of the new data, not just its start, which also guarantees that
                // the cast of the offset below cannot overflow.
                if (end->second + size > kLargestOffset)
                    throw CheckedError(archives_.LabelOf(entry.Sct), "would pass 2^31 - 1 bytes");
                planned.new_offset = static_cast<std::int32_t>(end->second);
                planned.appended = true;
                end->second += size;
            }
            SetEntryPlace(new_hash_, planned.slot, planned.new_offset, planned.new_size);
            planned_.push_back(std::move(planned));
        }
    }

    // Turns a failed open into an exception, so callers may use the pointer without a null check.
    FileInput* ArchiveOf(std::uint8_t number) {
        std::string reason;
        FileInput* archive = archives_.Open(number, reason);
        if (archive == nullptr) throw CheckedError(archives_.LabelOf(number), reason);
        return archive;
    }

    // The old size comes from the unchanged set and the new size and offset from the plan, so the
    // result holds before and after writing.
    std::vector<ReplacedEntry> Report() const {
        std::vector<ReplacedEntry> replaced;
        for (const Planned& planned : planned_) {
            const THashEntry& entry = set_.slots[planned.slot].entry;
            replaced.push_back(ReplacedEntry{EntryNameText(entry), archives_.LabelOf(planned.number), entry.FileSize,
                                             planned.new_size, planned.new_offset});
        }
        return replaced;
    }

    // The plan only refers to the set and the request, so both must outlive it.
    const HagSet& set_;
    const ReplaceRequest& request_;
    SetArchives archives_;
    std::vector<std::uint8_t> new_hash_;
    // In the order of the request, which is also the order in which appended offsets were handed
    // out.
    std::vector<Planned> planned_;
};

// Appends a replacement's new data at the position of to.
void WriteNewData(const Planned& planned, const platform::Handle& to, const std::string& to_name, const CopyStep& step) {
    if (planned.bytes) {
        WriteData(to, to_name, planned.bytes->data(), planned.bytes->size());
        if (step) step(planned.bytes->size());
        return;
    }
    CopyData(*planned.data, 0, static_cast<std::uint64_t>(planned.new_size), to, to_name, step);
}

// Adds up files and bytes and passes the totals to the sink, which may be null. The sink is shown
// the zero counts at once, and its Finish runs in the destructor, so it is reached when an
// exception ends the work too.
class ProgressOf {
public:
    explicit ProgressOf(ProgressSink* sink, std::uint64_t files, std::uint64_t bytes) : sink_(sink) {
        counts_.files_total = files;
        counts_.bytes_total = bytes;
        Show();
    }
    ~ProgressOf() {
        if (sink_) sink_->Finish();
    }
    void Bytes(std::uint64_t bytes) {
        counts_.bytes_done += bytes;
        Show();
    }
    void File() {
        ++counts_.files_done;
        Show();
    }
    // The returned function holds a pointer to this object and must not outlive it.
    CopyStep Step() {
        return [this](std::uint64_t bytes) { Bytes(bytes); };
    }

private:
    void Show() {
        if (sink_) sink_->Update(counts_);
    }
    ProgressSink* sink_;
    ProgressCounts counts_;
};

// A file written beside its target under a temporary name; Commit renames it
// over the target. Without a Commit the temporary goes when the object does.
class StagedFile {
public:
    explicit StagedFile(std::string target) : target_(std::move(target)) {
        const std::string folder = FolderOf(target_);
        const std::string leaf = LeafOf(target_);
        // The temporary lies in the target's own folder so that the rename stays within one file
        // system. "out/a.hag" is staged as "out/.a.hag.tharn-new"; for the root the folder is
        // dropped, to avoid a double slash.
        temporary_ = (folder == "/" ? "" : folder) + "/." + leaf + ".tharn-new";
        int error = platform::CreateExclusiveIn(nullptr, temporary_, file_);
        // A temporary left by a run that was killed is ours to replace.
        if (error == EEXIST && platform::RemovePath(temporary_) == 0)
            error = platform::CreateExclusiveIn(nullptr, temporary_, file_);
        if (error != 0) throw CheckedError(target_, "cannot create file: " + SystemReason(error));
    }
    ~StagedFile() {
        if (!committed_) {
            file_.Close();
            platform::RemovePath(temporary_);
        }
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const platform::Handle& Handle() const { return file_; }
    const std::string& Target() const { return target_; }

    // Closes the file, complete. Durable: flushed to disk first, for a
    // rename that must survive a power loss (the in-place hash file); a set
    // written to a folder of its own leaves that to the system, as cp does.
    enum class Flush { kToDisk, kLeaveToSystem };
    // Must come before Commit, so that a file takes the target's name only with its permissions
    // set and its content written. The result of closing is checked as well, since a delayed write
    // error may show up only there.
    void Complete(std::uint32_t permissions, Flush flush) {
        if (int error = platform::SetPermissions(file_, permissions)) throw CheckedError(target_, SystemReason(error));
        if (flush == Flush::kToDisk) {
            if (int error = platform::SyncFile(file_)) throw CheckedError(target_, SystemReason(error));
        }
        if (int error = file_.Close()) throw CheckedError(target_, SystemReason(error));
    }
    void Commit() {
        if (int error = platform::RenamePath(temporary_, target_)) throw CheckedError(target_, SystemReason(error));
        // Set only after the rename succeeded; if it throws, the destructor still removes the
        // temporary.
        committed_ = true;
    }

private:
    std::string target_;
    std::string temporary_;
    platform::Handle file_;
    bool committed_ = false;
};

// Takes the mode from the open archive, so that its copy gets the same one; 0644 stands in when
// the status cannot be read.
std::uint32_t PermissionsOf(FileInput& file) {
    platform::FileStatus status;
    if (platform::StatusOfOpen(file.SystemHandle(), status) != 0) return 0644;
    return status.permissions;
}

std::uint32_t PermissionsOfPath(const std::string& path) {
    platform::FileStatus status;
    if (platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) != 0) return 0644;
    return status.permissions;
}

// Refuses a target that is one of the files being read.
void RefuseSameFile(const std::string& target, const std::string& source) {
    platform::FileStatus target_status;
    platform::FileStatus source_status;
    // A target without a status, as when it does not exist yet, has nothing to be confused with.
    if (platform::StatusOfPath(target, platform::LinkPolicy::kFollow, target_status) != 0) return;
    if (platform::StatusOfPath(source, platform::LinkPolicy::kFollow, source_status) != 0) return;
    // Compares file identity with links followed, not the path text, so a link in the output
    // folder that leads back to a source is noticed.
    if (target_status.identity == source_status.identity)
        throw CheckedError(target, "would replace a file being read (use --in-place to change the set itself)");
}

// Copies every named archive, changed or not, and then the hash file, all under temporary names.
// The renames start only when the last file is complete, so an error before that removes the
// temporaries and leaves existing files in the folder as they were.
std::vector<ReplacedEntry> WriteToFolder(ReplacePlan& plan, const ReplaceRequest& request, ProgressSink* sink) {
    const HagSet& set = plan.set_;
    const std::string& out = request.output_directory;
    platform::FileStatus out_status;
    platform::FileStatus archive_status;
    if (platform::StatusOfPath(out, platform::LinkPolicy::kFollow, out_status) != 0) {
        if (int error = platform::MakeFolderIn(nullptr, out)) throw CheckedError(out, "cannot create folder: " + SystemReason(error));
    } else if (platform::StatusOfPath(request.archive_directory, platform::LinkPolicy::kFollow, archive_status) == 0 &&
               out_status.identity == archive_status.identity) {
        throw CheckedError(out, "is the archive folder (use --in-place to change the set there)");
    }

    // Every archive the table names, in number order.
    std::vector<std::uint8_t> numbers;
    std::uint64_t bytes_total = 0;
    for (std::uint8_t number = 0; number < set.archives.size(); ++number) {
        // An empty name means that no archive belongs to this number.
        if (set.archives[number].empty()) continue;
        numbers.push_back(number);
        bytes_total += plan.ArchiveOf(number)->Size();
    }
    for (const Planned& planned : plan.planned_) bytes_total += static_cast<std::uint64_t>(planned.new_size);
    // The extra file is the hash file.
    ProgressOf progress(sink, numbers.size() + 1, bytes_total);

    // Owns the finished temporaries until the renames; leaving the function early destroys them
    // and so deletes the files.
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (std::uint8_t number : numbers) {
        FileInput* archive = plan.ArchiveOf(number);
        const std::string target = out + "/" + LeafOf(archive->Name());
        RefuseSameFile(target, archive->Name());
        RefuseSameFile(target, set.hash_path);
        auto file = std::make_unique<StagedFile>(target);
        // The old bytes, each replacement that fits overwriting its place.
        std::vector<const Planned*> overwrites;
        std::vector<const Planned*> appends;
        for (const Planned& planned : plan.planned_) {
            if (planned.number != number) continue;
            (planned.appended ? appends : overwrites).push_back(&planned);
        }
        // The old archive is read from front to back and the gap at - cursor is unsigned, so the
        // overwrites must come in ascending offset. The appends are not sorted, because their
        // offsets follow the plan's order.
        std::sort(overwrites.begin(), overwrites.end(),
                  [](const Planned* a, const Planned* b) { return a->new_offset < b->new_offset; });
        std::uint64_t cursor = 0;
        for (const Planned* planned : overwrites) {
            const auto at = static_cast<std::uint64_t>(planned->new_offset);
            CopyData(*archive, cursor, at - cursor, file->Handle(), target, progress.Step());
            WriteNewData(*planned, file->Handle(), target, progress.Step());
            // Moves on by the new size, so what remains of a longer old entry is copied as it was
            // and nothing behind it shifts. With 60 bytes replacing 100 at offset 200, bytes 0 to
            // 200 are copied, 60 are written, and copying resumes at 260.
            cursor = at + static_cast<std::uint64_t>(planned->new_size);
        }
        // After the tail the output is as long as the old archive, which is where the plan placed
        // the first append.
        CopyData(*archive, cursor, archive->Size() - cursor, file->Handle(), target, progress.Step());
        for (const Planned* planned : appends) WriteNewData(*planned, file->Handle(), target, progress.Step());
        file->Complete(PermissionsOf(*archive), StagedFile::Flush::kLeaveToSystem);
        staged.push_back(std::move(file));
        progress.File();
    }
    const std::string hash_target = out + "/" + LeafOf(set.hash_path);
    RefuseSameFile(hash_target, set.hash_path);
    auto hash = std::make_unique<StagedFile>(hash_target);
    WriteData(hash->Handle(), hash_target, plan.new_hash_.data(), plan.new_hash_.size());
    hash->Complete(PermissionsOfPath(set.hash_path), StagedFile::Flush::kLeaveToSystem);
    staged.push_back(std::move(hash));
    progress.File();

    // Every file is complete: archives first, the hash file last.
    for (const auto& file : staged) file->Commit();
    return plan.Report();
}

// An archive opened for appending, cut back to its old length unless the
// change took effect.
class GrowingArchive {
public:
    GrowingArchive(const std::string& path, std::string label) : path_(path), label_(std::move(label)) {
        platform::FileStatus status;
        if (int error = platform::OpenForAppending(path, file_, status))
            throw CheckedError(label_, "cannot open for writing: " + SystemReason(error));
        old_size_ = status.size;
    }
    ~GrowingArchive() {
        if (!kept_ && file_.IsOpen()) {
            platform::TruncateFile(file_, old_size_);
            platform::SyncFile(file_);
        }
    }
    GrowingArchive(const GrowingArchive&) = delete;
    GrowingArchive& operator=(const GrowingArchive&) = delete;

    const platform::Handle& Handle() const { return file_; }
    std::uint64_t OldSize() const { return old_size_; }
    const std::string& Label() const { return label_; }
    void Flush() {
        if (int error = platform::SyncFile(file_)) throw CheckedError(label_, SystemReason(error));
    }
    // To be called only once the new hash file is in place, since its table then refers to the
    // appended bytes.
    void Keep() { kept_ = true; }

private:
    std::string path_;
    std::string label_;
    platform::Handle file_;
    std::uint64_t old_size_ = 0;
    bool kept_ = false;
};

// Works in a fixed order: open all archives, append, flush them, write and rename the hash file,
// then keep the appends. Until the rename the old table is in force, and it refers to nothing in
// the appended parts.
std::vector<ReplacedEntry> WriteInPlace(ReplacePlan& plan, ProgressSink* sink) {
    const HagSet& set = plan.set_;
    std::uint64_t bytes_total = 0;
    for (const Planned& planned : plan.planned_) bytes_total += static_cast<std::uint64_t>(planned.new_size);
    ProgressOf progress(sink, plan.planned_.size(), bytes_total);

    std::map<std::uint8_t, std::unique_ptr<GrowingArchive>> growing;
    for (const Planned& planned : plan.planned_) {
        // The lookup creates an empty pointer for a new number, so several replacements in one
        // archive share a single GrowingArchive and its one old size.
        auto& archive = growing[planned.number];
        if (!archive) {
            FileInput* input = plan.ArchiveOf(planned.number);
            archive = std::make_unique<GrowingArchive>(input->Name(), plan.archives_.LabelOf(planned.number));
            // The planned offsets were counted from input->Size(); if the file has another length
            // by now, the appended data would not land at them.
            if (archive->OldSize() != input->Size())
                throw CheckedError(archive->Label(), "changed while it was read");
        }
    }
    // The pairs' order is the order of the appends; the plan gave each its
    // offset in that order.
    for (const Planned& planned : plan.planned_) {
        GrowingArchive& archive = *growing[planned.number];
        WriteNewData(planned, archive.Handle(), archive.Label(), progress.Step());
        progress.File();
    }
    // The archives must be on disk before the hash file that points into them; otherwise a power
    // loss could leave a new table whose data were never stored.
    for (auto& [number, archive] : growing) archive->Flush();

    StagedFile hash(set.hash_path);
    WriteData(hash.Handle(), set.hash_path, plan.new_hash_.data(), plan.new_hash_.size());
    hash.Complete(PermissionsOfPath(set.hash_path), StagedFile::Flush::kToDisk);
    hash.Commit();
    // From here on the new table is the set's: the archives keep their data.
    for (auto& [number, archive] : growing) archive->Keep();
    // Makes the rename itself durable. A failure here is reported although the change has taken
    // effect, which is why Keep comes before it.
    if (int error = platform::SyncFolder(FolderOf(set.hash_path)))
        throw CheckedError(FolderOf(set.hash_path), SystemReason(error));
    return plan.Report();
}

}  // namespace

// Puts a ready-made table in place of the set's hash file by the same steps that end WriteInPlace,
// without touching the archives. Data that the new table refers to must therefore already be on
// disk.
void SwitchHashFile(const HagSet& set, const std::vector<std::uint8_t>& new_bytes) {
    StagedFile hash(set.hash_path);
    WriteData(hash.Handle(), set.hash_path, new_bytes.data(), new_bytes.size());
    hash.Complete(PermissionsOfPath(set.hash_path), StagedFile::Flush::kToDisk);
    hash.Commit();
    if (int error = platform::SyncFolder(FolderOf(set.hash_path)))
        throw CheckedError(FolderOf(set.hash_path), SystemReason(error));
}

std::vector<ReplacedEntry> ReplaceEntries(const HagSet& set, const ReplaceRequest& request, ProgressSink* progress) {
    // Building the plan can throw, and does so before either writer has created or opened anything
    // for writing.
    ReplacePlan plan(set, request);
    if (request.mode == ReplaceMode::kInPlace) return WriteInPlace(plan, progress);
    return WriteToFolder(plan, request, progress);
}

}  // namespace tharn
