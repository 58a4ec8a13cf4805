// SPDX-License-Identifier: MIT
#include "archive/ArchiveUse.h"

#include <algorithm>

namespace tharn {

namespace {

// The entry's data as a range inside an archive of size bytes, or none.
std::optional<ByteRange> RangeInside(const THashEntry& entry, std::uint64_t size) {
    // Signs are checked before the casts, which would turn a negative offset or size into a huge
    // unsigned number.
    if (entry.FileOfs < 0 || entry.FileSize < 0) return std::nullopt;
    const auto begin = static_cast<std::uint64_t>(entry.FileOfs);
    const std::uint64_t end = begin + static_cast<std::uint64_t>(entry.FileSize);
    // Data may end exactly at the archive's end: offset 90 with 10 bytes fits an archive of 100,
    // and so does a zero-length entry at offset 100.
    if (end > size) return std::nullopt;
    return ByteRange{begin, end};
}

}  // namespace

Result<ArchiveUse> ArchiveUse::Of(const std::vector<HashEntrySlot>& slots, std::uint8_t number,
                                  std::uint64_t archive_size) {
    ArchiveUse use;
    use.number_ = number;
    use.archive_size_ = archive_size;
    std::vector<ByteRange> ranges;
    for (const HashEntrySlot& slot : slots) {
        const THashEntry& entry = slot.entry;
        if (entry.Sct != number) continue;
        const std::optional<ByteRange> range = RangeInside(entry, archive_size);
        if (!range) {
            if (entry.Used == 0) continue;
            return Refusal{"its data reach outside its archive (offset " + std::to_string(entry.FileOfs) + ", " +
                               std::to_string(entry.FileSize) + " bytes, in an archive of " +
                               std::to_string(archive_size) + " bytes)",
                           EntryNameText(entry)};
        }
        // Zero-length entries count here although they add no range below, so one at offset 120
        // raises used_end_ to 120 while kept_ may end earlier.
        use.used_end_ = std::max(use.used_end_, range->end);
        if (range->end > range->begin) ranges.push_back(*range);
    }
    // The merge compares each range only with the last kept one, which finds every overlap only
    // when starts ascend.
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    for (const ByteRange& range : ranges) {
        // Touching ranges join as well as overlapping ones: [0,10) and [10,20) become [0,20),
        // which leaves a gap between any two kept ranges. The max matters when a range lies inside
        // the last one: [10,20) after [0,50) must not shorten it.
        if (!use.kept_.empty() && range.begin <= use.kept_.back().end)
            use.kept_.back().end = std::max(use.kept_.back().end, range.end);
        else
            use.kept_.push_back(range);
    }
    return use;
}

std::uint64_t ArchiveUse::KeptSize() const {
    std::uint64_t size = 0;
    for (const ByteRange& range : kept_) size += range.end - range.begin;
    return size;
}

std::uint64_t ArchiveUse::UsedEnd() const { return used_end_; }

std::uint64_t ArchiveUse::FirstHole() const {
    // The first range's end is enough, since the merge leaves no later range starting there.
    if (kept_.empty() || kept_.front().begin > 0) return 0;
    return kept_.front().end;
}

// With [0,10) and [20,30) kept, offset 25 lands at 15, the unused offset 12 at 10, and offset 30
// at 20, the compacted size.
std::uint64_t ArchiveUse::CompactedOffset(std::uint64_t offset) const {
    std::uint64_t landed = 0;  // where the bytes before the current range end up
    for (const ByteRange& range : kept_) {
        if (offset < range.begin) return landed;
        if (offset < range.end) return landed + (offset - range.begin);
        landed += range.end - range.begin;
    }
    return landed;
}

bool ArchiveUse::Tracks(const THashEntry& entry) const {
    if (entry.Sct != number_) return false;
    return entry.Used != 0 || RangeInside(entry, archive_size_).has_value();
}

}  // namespace tharn
