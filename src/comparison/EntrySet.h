// SPDX-License-Identifier: MIT
// The two sides of a comparison as sets of named entries: each name (the
// path `tharn hag extract` gives it, "ROOMS/hall.def") with its size and a
// way to open its bytes. A game (its catalogue, with mods laid over it or
// not) and a folder laid out as extract lays a game out give the same names,
// so that any two of them compare.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "catalogue/Catalogue.h"
#include "common/Input.h"
#include "common/Result.h"

namespace tharn {

struct SetEntry {
    std::int64_t size = 0;
    // The entry's bytes from the start; refused when they cannot be had (an
    // archive that is missing, a file that cannot be opened). Safe to call
    // from several threads at once.
    std::function<Result<std::unique_ptr<Input>>()> open;
};

// By name, in byte order of the names: the order a comparison reports in.
using EntrySet = std::map<std::string, SetEntry>;

// Every used entry of the catalogue that extract would write, under its
// extracted path; where two entries land on one path (letter case ignored),
// the first in table order, as extract writes it and the game's lookups
// find it. The catalogue
// must outlive the set (its inputs keep their archive open on their own).
EntrySet EntriesOfCatalogue(const Catalogue& catalogue);

// Every file below the folder, under its path relative to it ("/"
// between levels); links are not followed into folders. Refused naming the
// folder when it is none or cannot be read; a file below it that cannot be
// looked at throws CheckedError.
Result<EntrySet> EntriesOfFolder(const std::string& folder);

}  // namespace tharn
