// SPDX-License-Identifier: MIT
// Which bytes of one archive its hash file's table still uses, and where
// each byte lands when the rest are left out: what compacting an archive
// and cutting off a reverted mod's data decide from.
//
// A byte is used when a used entry's data cover it, or an empty slot's data
// do (a deleted entry's bytes, which the game's own tools may have left
// where they were, and which stay so that a set comes back to the bytes it
// had). An empty slot whose data do not lie inside the archive keeps
// nothing and is left as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "common/Result.h"

namespace tharn {

struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;  // one past the last byte
    bool operator==(const ByteRange&) const = default;
};

class ArchiveUse {
public:
    // The use of archive number by the table of slots, for an archive of
    // archive_size bytes. Refused, naming the entry, when a used entry's
    // data do not lie inside the archive (a table that is broken already,
    // which a rewrite must not make worse).
    static Result<ArchiveUse> Of(const std::vector<HashEntrySlot>& slots, std::uint8_t number,
                                 std::uint64_t archive_size);

    // The used bytes as ranges in ascending order, none touching another.
    const std::vector<ByteRange>& Kept() const { return kept_; }
    std::uint64_t ArchiveSize() const { return archive_size_; }
    // How many bytes are used: the compacted archive's size.
    std::uint64_t KeptSize() const;
    // One past the last used byte, or the offset of a zero-length entry
    // beyond it (0 for neither): where a cut may begin. And where the first
    // unused byte lies: from there on bytes move when the unused ones are
    // left out (it is KeptSize() when all of them lie after the used ones).
    std::uint64_t UsedEnd() const;
    std::uint64_t FirstHole() const;
    // Where the byte at offset lands in the compacted archive: offset less
    // the unused bytes before it. An offset in unused bytes lands where the
    // used bytes after it do.
    std::uint64_t CompactedOffset(std::uint64_t offset) const;
    // Whether the entry's place follows its bytes through a rewrite: an
    // entry of this archive that is used, or an empty slot whose data lie
    // inside it. Other slots are left as they are.
    bool Tracks(const THashEntry& entry) const;

private:
    std::uint8_t number_ = 0;
    std::uint64_t archive_size_ = 0;
    std::vector<ByteRange> kept_;
    std::uint64_t used_end_ = 0;
};

}  // namespace tharn
