// SPDX-License-Identifier: MIT
// `tharn hag compact`: the archives of a hash file's set rewritten without
// the bytes that no entry uses (ArchiveUse.h says which are used), each used
// range keeping its order, so that a set that mods were applied to and
// taken out of in place comes back to the bytes it had.
//
// Two ways to write the result, as `tharn hag replace` has:
//  - to a folder of its own (kToFolder): every archive and the hash file
//    written to temporaries there, renamed into place once all are
//    complete, the hash file last.
//  - in place (kInPlace), safe against a kill at any moment. A hash file and
//    its archives cannot be renamed together, and an archive's used bytes
//    move towards its start, over bytes that the table in effect reads. So
//    the bytes to move (those from the first unused byte on, K) go through a
//    copy that no table reads while it is written:
//      1. the used bytes from K on are appended to their archive, in order,
//         and flushed; the old table still reads the old bytes (the archive
//         only grew);
//      2. the hash file is switched (temporary, flush, rename, folder flush)
//         to a table whose entries from K on read that appended copy;
//      3. the copy is written over the archive from K on, where the
//         compacted bytes belong, and flushed; the table in effect reads the
//         copy at the end, which this never touches (it lies beyond the old
//         end, and the compacted bytes end before it);
//      4. the hash file is switched to the compacted table, which reads the
//         bytes from step 3;
//      5. each archive is cut to its compacted size and flushed: what is cut
//         off, no table reads any more.
//    A kill at any step leaves a table that reads every entry's old bytes;
//    before step 5 the archives are only longer, and a second compact ends
//    the work. Where nothing has to move (the unused bytes are all at the
//    end, as a reverted mod's data are), steps 1 to 3 are left out; where
//    the compacted table is the old one, so is step 4.
//
// The cut of step 5 is also what `tharn mod revert` does once its table has
// taken effect (CutUnusedTails).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/HagReplace.h"
#include "archive/HagSet.h"
#include "archive/Progress.h"
#include "common/Result.h"

namespace tharn {

struct CompactRequest {
    std::string archive_directory;
    std::string output_directory;  // kToFolder only
    ReplaceMode mode = ReplaceMode::kToFolder;
    InPlaceRun in_place;  // kInPlace only: the game's lock, held across each switch
};

struct CompactedArchive {
    std::string archive;  // its name
    std::uint64_t old_size = 0;
    std::uint64_t new_size = 0;
};

// Compacts every archive that the hash file names, in number order, and
// tells each one's sizes. Every failure throws CheckedError: an archive that
// cannot be opened, a used entry whose data reach outside its archive (a
// broken table is left alone), an output folder that is the archive folder,
// failed writes. A failure leaves a set that reads as before (in place: one
// that may be longer until the next compact).
std::vector<CompactedArchive> CompactArchives(const HagSet& set, const CompactRequest& request,
                                              ProgressSink* progress = nullptr);

// For an in-place change whose new table has taken effect (set is that
// table): cuts each archive named in cut_from back to the end of the last
// byte the table uses, but no lower than the offset given for it, below
// which the bytes are not the caller's to cut. Gives what could not be done
// (the set then only stays longer); an archive whose table is broken is not
// cut.
std::vector<Refusal> CutUnusedTails(const HagSet& set, const std::string& archive_directory,
                                    const std::map<std::uint8_t, std::uint64_t>& cut_from);

}  // namespace tharn
