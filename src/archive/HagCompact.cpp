// SPDX-License-Identifier: MIT
#include "archive/HagCompact.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "archive/ArchiveUse.h"
#include "archive/ProgressTally.h"
#include "archive/SetArchives.h"
#include "archive/SetOutputFiles.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/PathNames.h"
#include "common/Platform.h"
#include "formats/HashWriter.h"

namespace tharn {

namespace {

constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();
// The buffer of a copy within one archive, which the system cannot make itself.
constexpr std::size_t kMoveBufferSize = 1u << 20;

// Another archive number of the set whose archive is the same file as
// number's (two records whose names resolve to one file), if any: the use of
// one number alone does not tell which of that file's bytes are used.
std::optional<std::uint8_t> OtherNumberOfItsFile(const HagSet& set, SetArchives& archives, std::uint8_t number) {
    const Result<FileInput*> file = archives.Open(number);
    platform::FileStatus status;
    if (!file || platform::StatusOfOpen(file.Value()->SystemHandle(), status) != 0) return std::nullopt;
    for (std::uint8_t other = 0; other < set.archives.size(); ++other) {
        if (other == number || set.archives[other].empty()) continue;
        const Result<FileInput*> other_file = archives.Open(other);
        platform::FileStatus other_status;
        if (other_file && platform::StatusOfOpen(other_file.Value()->SystemHandle(), other_status) == 0 &&
            other_status.identity == status.identity)
            return other;
    }
    return std::nullopt;
}

// One archive of the set and what its compaction does.
struct ArchivePlan {
    std::uint8_t number = 0;
    FileInput* input = nullptr;
    std::string label;
    ArchiveUse use;
    // The copy of the bytes to move, appended at the old end (steps 1 to 3).
    std::uint64_t MovedSize() const { return use.KeptSize() - use.FirstHole(); }
    bool Moves() const { return MovedSize() > 0; }
};

struct CompactPlan {
    CompactPlan(const HagSet& set, const std::string& archive_directory)
        : set(set), archives(set, archive_directory), staging_hash(set.hash_bytes), compacted_hash(set.hash_bytes) {
        for (std::uint8_t number = 0; number < set.archives.size(); ++number) {
            if (set.archives[number].empty()) continue;
            const Result<FileInput*> input = archives.Open(number);
            if (!input) throw CheckedError(archives.LabelOf(number), input.Reason());
            if (const std::optional<std::uint8_t> other = OtherNumberOfItsFile(set, archives, number))
                throw CheckedError(archives.LabelOf(number), "is also the archive of number " + std::to_string(*other) +
                                                                 " (as " + archives.LabelOf(*other) +
                                                                 "); a set that names one file twice is not compacted");
            Result<ArchiveUse> use = ArchiveUse::Of(set.slots, number, input.Value()->Size());
            if (!use) throw CheckedError(archives.LabelOf(number) + ":" + use.Refused().file, use.Reason());
            plans.push_back(ArchivePlan{number, input.Value(), archives.LabelOf(number), std::move(use).Value()});
        }
        // A used entry of an archive that no record names cannot be compacted.
        for (const HashEntrySlot& slot : set.slots) {
            if (slot.entry.Used != 0 && !set.ArchiveName(slot.entry.Sct))
                throw CheckedError(archives.LabelOf(slot.entry.Sct), "no archive record names number " +
                                                                          std::to_string(slot.entry.Sct));
        }
        for (const ArchivePlan& plan : plans) PlaceEntries(plan);
    }

    // Gives every slot that its archive's use tracks its place in the
    // compacted table and in the staging one (which reads the copy at the
    // archive's end from the first unused byte on).
    void PlaceEntries(const ArchivePlan& plan) {
        const std::uint64_t old_size = plan.use.ArchiveSize();
        if (plan.Moves() && old_size + plan.MovedSize() > kLargestOffset)
            throw CheckedError(plan.label, "would pass 2^31 - 1 bytes while it is compacted in place");
        for (std::size_t i = 0; i < set.slots.size(); ++i) {
            const THashEntry& entry = set.slots[i].entry;
            if (!plan.use.Tracks(entry)) continue;
            const std::uint64_t compacted = plan.use.CompactedOffset(static_cast<std::uint64_t>(entry.FileOfs));
            SetEntryPlace(compacted_hash, i, static_cast<std::int32_t>(compacted), entry.FileSize);
            if (static_cast<std::uint64_t>(entry.FileOfs) >= plan.use.FirstHole() && plan.Moves())
                SetEntryPlace(staging_hash, i, static_cast<std::int32_t>(old_size + compacted - plan.use.FirstHole()),
                              entry.FileSize);
        }
    }

    std::vector<CompactedArchive> Report() const {
        std::vector<CompactedArchive> report;
        for (const ArchivePlan& plan : plans)
            report.push_back(CompactedArchive{plan.label, plan.use.ArchiveSize(), plan.use.KeptSize()});
        return report;
    }

    const HagSet& set;
    SetArchives archives;
    std::vector<ArchivePlan> plans;
    std::vector<std::uint8_t> staging_hash;
    std::vector<std::uint8_t> compacted_hash;
};

// Appends the used bytes of the archive from offset from on, range by range.
void CopyUsedBytes(const ArchivePlan& plan, std::uint64_t from, FileOutput& to, ProgressTally& progress) {
    for (const ByteRange& range : plan.use.Kept()) {
        const std::uint64_t begin = std::max(range.begin, from);
        if (begin < range.end) to.CopyFrom(*plan.input, begin, range.end - begin, progress.Step());
    }
}

// --- To a folder of its own ------------------------------------------------

void WriteToFolder(const CompactPlan& plan, const CompactRequest& request, ProgressSink* sink) {
    const std::string& out = request.output_directory;
    platform::FileStatus out_status;
    platform::FileStatus archive_status;
    if (platform::StatusOfPath(out, platform::LinkPolicy::kFollow, out_status) != 0) {
        if (int error = platform::MakeFolderIn(nullptr, out))
            throw CheckedError(out, "cannot create folder: " + SystemReason(error));
    } else if (platform::StatusOfPath(request.archive_directory, platform::LinkPolicy::kFollow, archive_status) == 0 &&
               out_status.identity == archive_status.identity) {
        throw CheckedError(out, "is the archive folder (use --in-place to change the set there)");
    }
    std::uint64_t bytes_total = 0;
    for (const ArchivePlan& archive : plan.plans) bytes_total += archive.use.KeptSize();
    ProgressTally progress(sink, plan.plans.size() + 1, bytes_total);

    // A set beside the old one, which stays, as `hag replace -o` writes it.
    constexpr FileOutput::Durability kBesideTheOldSet = FileOutput::Durability::kRegenerable;
    std::vector<std::unique_ptr<FileOutput>> staged;
    for (const ArchivePlan& archive : plan.plans) {
        const std::string target = out + "/" + FileNameOf(archive.input->Name());
        RefuseSameFile(target, archive.input->Name());
        RefuseSameFile(target, plan.set.hash_path);
        std::unique_ptr<FileOutput> file =
            FileOutput::Stage(target, PermissionsOfPath(archive.input->Name()), kBesideTheOldSet);
        CopyUsedBytes(archive, 0, *file, progress);
        file->Close();
        staged.push_back(std::move(file));
        progress.File();
    }
    const std::string hash_target = out + "/" + FileNameOf(plan.set.hash_path);
    RefuseSameFile(hash_target, plan.set.hash_path);
    std::unique_ptr<FileOutput> hash = FileOutput::Stage(hash_target, PermissionsOfPath(plan.set.hash_path), kBesideTheOldSet);
    hash->Write(plan.compacted_hash);
    hash->Close();
    staged.push_back(std::move(hash));
    progress.File();
    // Every file is complete: archives first, the hash file last.
    for (const auto& file : staged) file->Commit();
}

// --- In place ----------------------------------------------------------------

bool HashFileHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) return false;
    try {
        return opened.Value()->ReadAll() == bytes;
    } catch (const CheckedError&) {
        return false;
    }
}

// Switches the table to new_bytes; the appended copies stay once it may be
// in effect (also when the switch fails after its rename), and are cut back
// when the old table is certainly still the set's.
void SwitchOverCopies(const HagSet& set, const std::vector<std::uint8_t>& new_bytes,
                      std::vector<std::unique_ptr<FileOutput>>& copies, const InPlaceRun& run) {
    try {
        SwitchHashFile(set, new_bytes, run);
    } catch (const CheckedError&) {
        if (!HashFileHolds(set.hash_path, set.hash_bytes))
            for (auto& copy : copies) copy->Keep();
        throw;
    }
    for (auto& copy : copies) copy->Keep();
}

platform::Handle OpenForUpdate(const ArchivePlan& archive) {
    platform::Handle file;
    platform::FileStatus status;
    if (int error = platform::OpenForUpdating(archive.input->Name(), file, status))
        throw CheckedError(archive.label, "cannot open for writing: " + SystemReason(error));
    return file;
}

void SyncArchive(const ArchivePlan& archive, const platform::Handle& file) {
    if (int error = platform::SyncFile(file)) throw CheckedError(archive.label, SystemReason(error));
}

// Step 3: the copy at the old end written over the archive from its first
// unused byte on. The two ranges never meet (the compacted bytes end at or
// before the old end).
void MoveCopyIntoPlace(const ArchivePlan& archive, ProgressTally& progress) {
    const platform::Handle file = OpenForUpdate(archive);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(archive.MovedSize(), kMoveBufferSize)));
    const std::uint64_t copy_at = archive.use.ArchiveSize();
    const std::uint64_t place_at = archive.use.FirstHole();
    for (std::uint64_t moved = 0; moved < archive.MovedSize();) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(archive.MovedSize() - moved, buffer.size()));
        std::size_t done = 0;
        for (std::size_t read = 0; read < part; read += done) {
            if (int error = platform::ReadAt(file, copy_at + moved + read, buffer.data() + read, part - read, done))
                throw CheckedError(archive.label, SystemReason(error));
            if (done == 0) throw CheckedError(archive.label, "ended before its copy did (changed while it was compacted)");
        }
        if (int error = platform::WriteAllAt(file, place_at + moved, buffer.data(), part, done))
            throw CheckedError(archive.label, SystemReason(error));
        moved += part;
        progress.Bytes(part);
    }
    SyncArchive(archive, file);
}

// Cuts the archive at path to size bytes and waits for the disk.
int CutArchive(const std::string& path, std::uint64_t size) {
    platform::Handle file;
    platform::FileStatus status;
    if (int error = platform::OpenForUpdating(path, file, status)) return error;
    if (status.size <= size) return 0;
    if (int error = platform::TruncateFile(file, size)) return error;
    if (int error = platform::SyncFile(file)) return error;
    return file.Close();
}

void CompactInPlace(const CompactPlan& plan, const InPlaceRun& run, ProgressSink* sink) {
    std::uint64_t bytes_total = 0;
    for (const ArchivePlan& archive : plan.plans) bytes_total += 2 * archive.MovedSize();
    ProgressTally progress(sink, plan.plans.size(), bytes_total);

    // Step 1: the bytes to move, copied to the end of their archives.
    std::vector<std::unique_ptr<FileOutput>> copies;
    for (const ArchivePlan& archive : plan.plans) {
        if (!archive.Moves()) continue;
        std::unique_ptr<FileOutput> copy = FileOutput::Append(archive.input->Name(), archive.label);
        if (copy->OldSize() != archive.use.ArchiveSize())
            throw CheckedError(archive.label, "changed while it was read");
        CopyUsedBytes(archive, archive.use.FirstHole(), *copy, progress);
        copy->Sync();
        copies.push_back(std::move(copy));
    }
    if (!copies.empty()) {
        // Step 2: the table reads the copies; step 3: they go into place.
        SwitchOverCopies(plan.set, plan.staging_hash, copies, run);
        copies.clear();
        for (const ArchivePlan& archive : plan.plans)
            if (archive.Moves()) MoveCopyIntoPlace(archive, progress);
    }
    // Step 4: the compacted table, unless it is the one in effect.
    const std::vector<std::uint8_t>& in_effect = plan.staging_hash;
    if (plan.compacted_hash != in_effect) SwitchHashFile(plan.set, plan.compacted_hash, run);
    // Step 5: what no table reads any more is cut off. An archive that
    // keeps every byte is not opened for writing at all.
    for (const ArchivePlan& archive : plan.plans) {
        const std::uint64_t size = archive.use.ArchiveSize() + archive.MovedSize();
        if (size > archive.use.KeptSize()) {
            if (int error = CutArchive(archive.input->Name(), archive.use.KeptSize()))
                throw CheckedError(archive.label, "cannot cut it to its compacted size: " + SystemReason(error));
        }
        progress.File();
    }
}

}  // namespace

std::vector<CompactedArchive> CompactArchives(const HagSet& set, const CompactRequest& request, ProgressSink* progress) {
    const CompactPlan plan(set, request.archive_directory);
    if (request.mode == ReplaceMode::kInPlace)
        CompactInPlace(plan, request.in_place, progress);
    else
        WriteToFolder(plan, request, progress);
    return plan.Report();
}

std::vector<Refusal> CutUnusedTails(const HagSet& set, const std::string& archive_directory,
                                    const std::map<std::uint8_t, std::uint64_t>& cut_from) {
    std::vector<Refusal> failures;
    SetArchives archives(set, archive_directory);
    for (const auto& [number, lowest] : cut_from) {
        const Result<FileInput*> input = archives.Open(number);
        if (!input || OtherNumberOfItsFile(set, archives, number)) continue;  // nothing there, or not this number's alone
        const Result<ArchiveUse> use = ArchiveUse::Of(set.slots, number, input.Value()->Size());
        if (!use) continue;
        const std::uint64_t size = std::max(use.Value().UsedEnd(), lowest);
        if (size >= input.Value()->Size()) continue;
        if (int error = CutArchive(archives.PathOf(number), size))
            failures.push_back(Refusal{"cannot cut off the data no entry uses any more: " + SystemReason(error),
                                       archives.LabelOf(number)});
    }
    return failures;
}

}  // namespace tharn
