// SPDX-License-Identifier: MIT
// Which element of an old list is which of a new one (a scene's hotspots,
// its rail points), as a diff lines up lines: the longest run of elements
// that are the same one on both sides in the same order stays paired, and
// between two such anchors the rest is paired in order where both sides
// hold as many, else taken as removed and added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tharn {

// One step of an alignment: both indices for an element on both sides, one
// for an element only the old (removed) or only the new list (added) holds.
struct AlignedPair {
    std::optional<std::size_t> old_index;
    std::optional<std::size_t> new_index;
};

// Beyond this many cells (old elements times new ones, after the equal
// start and end are set aside) the longest run is not looked for, and the
// elements between are paired in order: a hostile scene of a hundred
// thousand hotspots costs no quadratic time or memory.
inline constexpr std::uint64_t kMaxAlignmentCells = std::uint64_t{1} << 22;

// The steps in the order of both lists. same_one(old_index, new_index) tells
// whether two elements are the same one (a hotspot of the same name, a rail
// point at the same place), which need not mean that they are equal.
std::vector<AlignedPair> AlignLists(std::size_t old_count, std::size_t new_count,
                                    const std::function<bool(std::size_t, std::size_t)>& same_one);

}  // namespace tharn
