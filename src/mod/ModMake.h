// SPDX-License-Identifier: MIT
// `tharn mod make`: a mod package of the files of a folder laid out as
// `tharn hag extract` lays a game out (BASE/stored/name/parts) that differ
// from the game's entries. A file that is no entry is refused, since a mod
// can only change entries: how the game finds a name in its table is not
// known, so a new slot could be one it never reads.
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
};

struct ModMade {
    // One line each ("not an entry of the game: PATH"); nothing was written.
    std::vector<std::string> refusals;
    std::size_t entries = 0;
    std::uint64_t bytes = 0;  // of the package file
};

// Writes the package (replacing output_path atomically) unless something is
// refused. Failures to read or write throw CheckedError.
ModMade MakeMod(const HagSet& set, const ModMakeRequest& request);

}  // namespace tharn
