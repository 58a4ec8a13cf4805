// SPDX-License-Identifier: MIT
// One catalogue entry written into the export's files/ folder as `tharn hag
// extract` lays it out (files/BASE/NAME, each "/" or "\" of the stored name
// a folder), with the same refusals: a ".." or empty component, a leading
// separator, an archive name without a usable base.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/EntryPathClaims.h"
#include "atlas/AtlasOutput.h"
#include "catalogue/Catalogue.h"
#include "common/Result.h"

namespace tharn {

struct EntryPlace {
    std::vector<std::string> folders;  // below files/ (or png/): the base, then the name's folders
    std::string file;
    std::string refusal;  // why the entry has no place; empty when it has
};

// Where the entry goes below files/ and png/.
EntryPlace PlaceOfEntry(const CatalogueEntry& entry);

// Writes the entry's bytes to files/PLACE; refused with why it was not
// written, also when an earlier entry of the run claimed that file. A
// failed read of the archive or write of the file throws
// CheckedError.
Result<void> ExtractEntry(const Catalogue& catalogue, std::size_t index, const EntryPlace& place,
                          EntryPathClaims& claims, AtlasOutput& output);

}  // namespace tharn
