// SPDX-License-Identifier: MIT
#include "archive/HagReplace.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "archive/ProgressTally.h"
#include "archive/SetArchives.h"
#include "archive/SetOutputFiles.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/InterruptCleanup.h"
#include "common/PathNames.h"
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
    platform::FileIdentity archive_file;  // what the archive's number resolves to
    std::unique_ptr<FileInput> data;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // instead of data
    std::function<std::vector<std::uint8_t>()> make_bytes;    // instead of both
    std::string shown;                                         // how a failure of make_bytes names it
    std::int32_t new_size = 0;
    std::int32_t new_offset = 0;
    bool appended = false;
};

std::size_t SlotNamed(const HagSet& set, const std::string& name) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& entry = set.slots[i].entry;
        if (entry.Used != 0 &&
            NamesEqualIgnoringCase(WithForwardSlashes(EntryNameText(entry)), WithForwardSlashes(name)))
            found.push_back(i);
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

// What a replacement will write: each entry's new data and place, and the
// new hash file.
struct ReplacePlan {
    ReplacePlan(const HagSet& set, const ReplaceRequest& request)
        : set(set), request(request), archives(set, request.archive_directory), new_hash(set.hash_bytes) {
        std::set<std::size_t> slots_taken;
        // Each archive file's end as the appends grow it: one for two numbers
        // that name one file, or the second would write over the first.
        std::map<platform::FileIdentity, std::uint64_t> ends;
        for (const Replacement& replacement : request.replacements) {
            Planned planned;
            planned.slot = replacement.slot ? *replacement.slot : SlotNamed(set, replacement.name);
            if (planned.slot >= set.slots.size() || set.slots[planned.slot].entry.Used == 0)
                throw CheckedError(replacement.name, "no used entry has this slot");
            if (!slots_taken.insert(planned.slot).second) throw CheckedError(replacement.name, "named twice");
            const THashEntry& entry = set.slots[planned.slot].entry;
            planned.number = entry.Sct;
            std::uint64_t size = 0;
            if (replacement.make_bytes) {
                planned.make_bytes = replacement.make_bytes;
                planned.shown = replacement.name;
                size = replacement.made_size;
            } else if (replacement.bytes) {
                planned.bytes = replacement.bytes;
                size = planned.bytes->size();
            } else {
                Result<std::unique_ptr<FileInput>> data = FileInput::OpenWithReason(replacement.file);
                if (!data) throw CheckedError(replacement.file, "cannot open: " + data.Reason());
                planned.data = std::move(data).Value();
                size = planned.data->Size();
            }
            if (size > kLargestOffset) throw CheckedError(replacement.file, "larger than 2^31 - 1 bytes");
            planned.new_size = static_cast<std::int32_t>(size);
            FileInput* archive = ArchiveOf(entry.Sct);
            planned.archive_file = IdentityOf(entry.Sct);
            auto [end, fresh] = ends.try_emplace(planned.archive_file, archive->Size());
            if (request.mode == ReplaceMode::kToFolder &&
                FitsInOldPlace(set, planned.slot, planned.new_size, archive->Size())) {
                planned.new_offset = entry.FileOfs;
            } else {
                if (end->second + size > kLargestOffset)
                    throw CheckedError(archives.LabelOf(entry.Sct), "would pass 2^31 - 1 bytes");
                planned.new_offset = static_cast<std::int32_t>(end->second);
                planned.appended = true;
                end->second += size;
            }
            SetEntryPlace(new_hash, planned.slot, planned.new_offset, planned.new_size);
            planned_entries.push_back(std::move(planned));
        }
    }

    FileInput* ArchiveOf(std::uint8_t number) {
        const Result<FileInput*> archive = archives.Open(number);
        if (!archive) throw CheckedError(archives.LabelOf(number), archive.Reason());
        return archive.Value();
    }

    // The file an archive number resolves to: two numbers can name one.
    platform::FileIdentity IdentityOf(std::uint8_t number) {
        FileInput* archive = ArchiveOf(number);
        platform::FileStatus status;
        if (int error = platform::StatusOfOpen(archive->SystemHandle(), status))
            throw CheckedError(archives.LabelOf(number), SystemReason(error));
        return status.identity;
    }

    std::vector<ReplacedEntry> Report() const {
        std::vector<ReplacedEntry> replaced;
        for (const Planned& planned : planned_entries) {
            const THashEntry& entry = set.slots[planned.slot].entry;
            replaced.push_back(ReplacedEntry{EntryNameText(entry), archives.LabelOf(planned.number), entry.FileSize,
                                             planned.new_size, planned.new_offset});
        }
        return replaced;
    }

    const HagSet& set;
    const ReplaceRequest& request;
    SetArchives archives;
    std::vector<std::uint8_t> new_hash;
    std::vector<Planned> planned_entries;
};

// Appends a replacement's new data to the file.
void WriteNewData(const Planned& planned, FileOutput& to, const FileOutput::CopyStep& step) {
    if (planned.make_bytes) {
        const std::vector<std::uint8_t> made = planned.make_bytes();
        if (made.size() != static_cast<std::uint64_t>(planned.new_size))
            throw CheckedError(planned.shown, "its new data changed size while they were written");
        to.Write(made);
        if (step) step(made.size());
        return;
    }
    if (planned.bytes) {
        to.Write(*planned.bytes);
        if (step) step(planned.bytes->size());
        return;
    }
    to.CopyFrom(*planned.data, 0, static_cast<std::uint64_t>(planned.new_size), step);
}

// Takes the mode from the open archive, so that its copy gets the same one; 0644 stands in when
// the status cannot be read.
std::uint32_t PermissionsOf(FileInput& file) {
    platform::FileStatus status;
    if (platform::StatusOfOpen(file.SystemHandle(), status) != 0) return 0644;
    return status.permissions;
}

std::vector<ReplacedEntry> WriteToFolder(ReplacePlan& plan, const ReplaceRequest& request, ProgressSink* sink) {
    const HagSet& set = plan.set;
    const std::string& out = request.output_directory;
    platform::FileStatus out_status;
    platform::FileStatus archive_status;
    if (platform::StatusOfPath(out, platform::LinkPolicy::kFollow, out_status) != 0) {
        if (int error = platform::MakeFolderIn(nullptr, out)) throw CheckedError(out, "cannot create folder: " + SystemReason(error));
    } else if (platform::StatusOfPath(request.archive_directory, platform::LinkPolicy::kFollow, archive_status) == 0 &&
               out_status.identity == archive_status.identity) {
        throw CheckedError(out, "is the archive folder (use --in-place to change the set there)");
    }

    // Every archive the table names, in number order. A file that two
    // numbers name would be written twice here, each copy with the changes
    // of one number only: such a set is refused before a file is written.
    std::vector<std::uint8_t> numbers;
    std::map<platform::FileIdentity, std::uint8_t> number_of_file;
    std::uint64_t bytes_total = 0;
    for (std::uint8_t number = 0; number < set.archives.size(); ++number) {
        if (set.archives[number].empty()) continue;
        const auto [first, fresh] = number_of_file.try_emplace(plan.IdentityOf(number), number);
        if (!fresh)
            throw CheckedError(plan.archives.LabelOf(number),
                               "is the file of archive " + plan.archives.LabelOf(first->second) +
                                   " too; a set that names one file twice can only be changed --in-place");
        numbers.push_back(number);
        bytes_total += plan.ArchiveOf(number)->Size();
    }
    for (const Planned& planned : plan.planned_entries) bytes_total += static_cast<std::uint64_t>(planned.new_size);
    ProgressTally progress(sink, numbers.size() + 1, bytes_total);

    // A set beside the old one, which stays: the system flushes it in its own
    // time, as it does for cp -r.
    constexpr FileOutput::Durability kBesideTheOldSet = FileOutput::Durability::kRegenerable;
    std::vector<std::unique_ptr<FileOutput>> staged;
    for (std::uint8_t number : numbers) {
        FileInput* archive = plan.ArchiveOf(number);
        const std::string target = out + "/" + FileNameOf(archive->Name());
        RefuseSameFile(target, archive->Name());
        RefuseSameFile(target, set.hash_path);
        std::unique_ptr<FileOutput> file = FileOutput::Stage(target, PermissionsOf(*archive), kBesideTheOldSet);
        // The old bytes, each replacement that fits overwriting its place.
        std::vector<const Planned*> overwrites;
        std::vector<const Planned*> appends;
        for (const Planned& planned : plan.planned_entries) {
            if (planned.number != number) continue;
            (planned.appended ? appends : overwrites).push_back(&planned);
        }
        std::sort(overwrites.begin(), overwrites.end(),
                  [](const Planned* a, const Planned* b) { return a->new_offset < b->new_offset; });
        std::uint64_t cursor = 0;
        for (const Planned* planned : overwrites) {
            const auto at = static_cast<std::uint64_t>(planned->new_offset);
            file->CopyFrom(*archive, cursor, at - cursor, progress.Step());
            WriteNewData(*planned, *file, progress.Step());
            cursor = at + static_cast<std::uint64_t>(planned->new_size);
        }
        file->CopyFrom(*archive, cursor, archive->Size() - cursor, progress.Step());
        for (const Planned* planned : appends) WriteNewData(*planned, *file, progress.Step());
        file->Close();
        staged.push_back(std::move(file));
        progress.File();
    }
    const std::string hash_target = out + "/" + FileNameOf(set.hash_path);
    RefuseSameFile(hash_target, set.hash_path);
    std::unique_ptr<FileOutput> hash = FileOutput::Stage(hash_target, PermissionsOfPath(set.hash_path), kBesideTheOldSet);
    hash->Write(plan.new_hash);
    hash->Close();
    staged.push_back(std::move(hash));
    progress.File();

    // Every file is complete: archives first, the hash file last.
    for (const auto& file : staged) file->Commit();
    return plan.Report();
}

// Where the new table goes: the hash file, or the file a symbolic link there
// resolves to, so that the link keeps naming the game (and its target gets
// the change, not a plain file put in the link's place).
std::string HashFileTarget(const std::string& hash_path) {
    platform::FileStatus status;
    std::string resolved;
    if (platform::StatusOfPath(hash_path, platform::LinkPolicy::kNoFollow, status) == 0 &&
        status.kind == platform::FileKind::kSymbolicLink && platform::ResolvedPath(hash_path, resolved) == 0)
        return resolved;
    return hash_path;
}

// The hash file written to a temporary beside it and flushed to disk, ready
// for the rename that makes the new table the set's.
std::unique_ptr<FileOutput> StageHashFile(const HagSet& set, const std::vector<std::uint8_t>& new_bytes) {
    const std::string target = HashFileTarget(set.hash_path);
    std::unique_ptr<FileOutput> hash =
        FileOutput::Stage(target, PermissionsOfPath(target), FileOutput::Durability::kSyncBeforeReplace);
    hash->Write(new_bytes);
    hash->Close();
    return hash;
}

constexpr const char* kMadeButNotFlushed = "the change is made, but the folder was not flushed to disk: ";

// The rename: the one moment the change takes effect. The run's lock is
// carried over to the new hash file first, so no other run gets in while this
// one ends. What fails after the rename is only told: the change stands.
void InstallHashFile(FileOutput& hash, const InPlaceRun& run) {
    if (run.lock != nullptr) run.lock->HoldAlso(hash.StagedPath());
    hash.Commit();
}

void FlushInstalledHashFile(FileOutput& hash, const InPlaceRun& run) {
    try {
        hash.SyncFolder();
    } catch (const CheckedError& error) {
        if (run.warn) run.warn(Refusal{kMadeButNotFlushed + error.Reason(), error.File()});
    }
}

std::vector<ReplacedEntry> WriteInPlace(ReplacePlan& plan, const InPlaceRun& run, ProgressSink* sink) {
    std::uint64_t bytes_total = 0;
    for (const Planned& planned : plan.planned_entries) bytes_total += static_cast<std::uint64_t>(planned.new_size);
    ProgressTally progress(sink, plan.planned_entries.size(), bytes_total);

    // Each archive grows at its end and is cut back to its old length unless
    // the new table takes effect.
    std::map<platform::FileIdentity, std::unique_ptr<FileOutput>> growing;
    for (const Planned& planned : plan.planned_entries) {
        auto& archive = growing[planned.archive_file];
        if (!archive) {
            FileInput* input = plan.ArchiveOf(planned.number);
            archive = FileOutput::Append(input->Name(), plan.archives.LabelOf(planned.number));
            if (archive->OldSize() != input->Size()) throw CheckedError(archive->Name(), "changed while it was read");
        }
    }
    // The pairs' order is the order of the appends; the plan gave each its
    // offset in that order.
    for (const Planned& planned : plan.planned_entries) {
        WriteNewData(planned, *growing[planned.archive_file], progress.Step());
        progress.File();
    }
    for (auto& [file, archive] : growing) archive->Sync();

    std::unique_ptr<FileOutput> hash = StageHashFile(plan.set, plan.new_hash);
    {
        // An interrupt must not cut the archives back under the new table:
        // it waits until they keep their new bytes, and ends the run then.
        const InterruptsWait switching;
        InstallHashFile(*hash, run);
        // From here on the new table is the set's: the archives keep their data.
        for (auto& [file, archive] : growing) archive->Keep();
    }
    FlushInstalledHashFile(*hash, run);
    return plan.Report();
}

}  // namespace

void SwitchHashFile(const HagSet& set, const std::vector<std::uint8_t>& new_bytes, const InPlaceRun& run) {
    std::unique_ptr<FileOutput> hash = StageHashFile(set, new_bytes);
    InstallHashFile(*hash, run);
    FlushInstalledHashFile(*hash, run);
}

std::vector<ReplacedEntry> ReplaceEntries(const HagSet& set, const ReplaceRequest& request, ProgressSink* progress) {
    ReplacePlan plan(set, request);
    if (request.mode == ReplaceMode::kInPlace) return WriteInPlace(plan, request.in_place, progress);
    return WriteToFolder(plan, request, progress);
}

}  // namespace tharn
