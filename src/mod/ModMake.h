// SPDX-License-Identifier: MIT
// `tharn mod make`: a mod package of the files of a folder laid out as
// `tharn hag extract` lays a game out (BASE/stored/name/parts) that differ
// from the game's entries. A file that is no entry is left out (or, strict,
// refused), since a mod can only change entries: how the game finds a name in
// its table is not known, so a new slot could be one it never reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "mod/ModPackage.h"

namespace tharn {

struct ModMakeRequest {
    std::string archive_directory;
    std::string changed_directory;
    std::string output_path;
    // name, version, author and description; its entries are made here.
    ModPackage about;
    // Refuse a file that is no entry instead of leaving it out.
    bool strict = false;
    // Files whose path below changed_directory matches one of these
    // (WildcardMatches) are left out without a word.
    std::vector<std::string> excluded;
};

struct ModMade {
    // Strict only: one line each ("not an entry of the game: PATH"); nothing
    // was written.
    std::vector<std::string> refusals;
    // One line each ("not an entry of the game, left out: PATH", with a
    // guess where a top-level file's name is an entry's in a folder).
    std::vector<std::string> left_out;
    // No file differs from its entry: no package was written.
    bool nothing_differs = false;
    std::size_t entries = 0;
    std::uint64_t bytes = 0;  // of the package file
};

// Writes the package (replacing output_path atomically) unless something is
// refused or nothing differs. Failures to read or write throw CheckedError.
ModMade MakeMod(const HagSet& set, const ModMakeRequest& request);

// The new bytes of one used slot of the set.
struct ChangedEntry {
    std::size_t slot = 0;
    std::vector<std::uint8_t> bytes;
};

// The same package of entries changed in memory (a translation's scenes):
// entries equal to the game's are left out, and where none differs nothing
// is written (nothing_differs).
ModMade MakeModOfEntries(const HagSet& set, const std::string& archive_directory, const ModPackage& about,
                         const std::vector<ChangedEntry>& changed, const std::string& output_path);

}  // namespace tharn
