// SPDX-License-Identifier: MIT
// What a merge of an entry's versions gives: the merged bytes, or the places
// where versions set different values, each with what every version there
// makes of it, so that check and merge can show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tharn {

struct ConflictSide {
    std::size_t version = 0;  // among the entry's versions
    std::string value;        // "\"peer\"", "removed", "12 pixels"; UTF-8
};

struct MergeConflict {
    std::string place;  // "hotspot 2 \"window\": verb", "pixels in (3, 4)-(9, 9)"; UTF-8
    std::vector<ConflictSide> sides;
};

struct EntryMerge {
    std::vector<std::uint8_t> bytes;  // empty where conflicts stay, or where no bytes were asked for
    std::vector<MergeConflict> conflicts;
};

// One line of a conflict, its versions named by labels (the mods' paths):
// "hotspot 1 \"door\": verb: \"push\" in a.thmod, \"kick\" in b.thmod", or,
// where the versions' values go unsaid, "12 pixels in (3, 4)-(9, 9): set
// differently by a.thmod and b.thmod".
std::string ConflictText(const MergeConflict& conflict, std::span<const std::string> labels);

}  // namespace tharn
