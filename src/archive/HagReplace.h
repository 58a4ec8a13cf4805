// SPDX-License-Identifier: MIT
// `tharn hag replace`: new data for named entries of a hash file's set. Only
// an entry's FileOfs and FileSize change in the hash file, and no byte of an
// old archive moves.
//
// Two ways to write the result:
//  - to a folder of its own (kToFolder): a complete set there, each file
//    written to a temporary and renamed over its target only once every file
//    is complete, archives first and the hash file last. (Not flushed to
//    disk: the old set stands beside it, and cp -r does not flush either.) New data go into
//    the entry's old place when they fit there and no other entry's data
//    overlap it, else at the archive's end.
//  - in place (kInPlace): the new data are appended to the archives where
//    they stand and flushed to disk; then the new hash file is written to a
//    temporary beside the old one, flushed, and renamed over it, and the
//    folder flushed. That rename is the one moment the change takes effect:
//    before it the old table reads exactly the old entries (its archives
//    only grew), after it the new table the new ones. A failure before it
//    cuts each archive back to its old length; once it has happened the run
//    has succeeded, and a failure of the folder's flush is only told
//    (InPlaceRun::warn). A hash file that is a symbolic link keeps it: the
//    file it resolves to gets the new table.
//
// An archive is known by the file it resolves to, so two archive numbers
// that name one file (two records differing in letter case only) share one
// end to append at; a set written to a folder refuses them (it would have to
// write that file twice).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "archive/Progress.h"
#include "common/GameLock.h"
#include "common/Result.h"

namespace tharn {

enum class ReplaceMode { kToFolder, kInPlace };

struct Replacement {
    std::string name;  // a stored name (UTF-8), letter case ignored
    std::string file;  // the new data
    // The new data held in memory (a mod's decoded entry); file is then not
    // read.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = nullptr;
    // New data made only when their turn to be written comes (a mod's entry,
    // decoded then), made_size bytes of them, so that one entry's data at a
    // time are in memory; file is then not read. Data of another size throw.
    std::function<std::vector<std::uint8_t>()> make_bytes = nullptr;
    std::uint64_t made_size = 0;
    // The entry's slot where the caller has found it already (a name can
    // stand in several archives); name is then only shown.
    std::optional<std::size_t> slot = std::nullopt;
};

// What an in-place change carries beyond the set: the run's lock on the game
// (taken before the hash file was read), held on into the new hash file, and
// where a failure after the switch is told: the change is made then, so it is
// a warning, not a failure.
struct InPlaceRun {
    GameLock* lock = nullptr;
    std::function<void(const Refusal&)> warn;
};

struct ReplaceRequest {
    std::string archive_directory;
    std::string output_directory;  // kToFolder only
    ReplaceMode mode = ReplaceMode::kToFolder;
    std::vector<Replacement> replacements;
    InPlaceRun in_place;  // kInPlace only
};

struct ReplacedEntry {
    std::string name;     // as stored
    std::string archive;  // its archive's name
    std::int32_t old_size = 0;
    std::int32_t new_size = 0;
    std::int32_t new_offset = 0;
};

// Does the replacements and tells what changed, in the order given. Every
// failure throws CheckedError and leaves the set as it was: a name that
// matches no used entry or more than one, a file that cannot be read, an
// archive that cannot be opened, an output folder that is the archive
// folder (or would replace any file being read), and failed writes.
std::vector<ReplacedEntry> ReplaceEntries(const HagSet& set, const ReplaceRequest& request,
                                          ProgressSink* progress = nullptr);

// Writes new_bytes as the set's hash file the way an in-place replacement
// switches its table: to a temporary beside it, flushed, renamed over it, and
// the folder flushed (a failure of that flush told to run.warn). Throws
// CheckedError on the hash file.
void SwitchHashFile(const HagSet& set, const std::vector<std::uint8_t>& new_bytes, const InPlaceRun& run);

}  // namespace tharn
