// SPDX-License-Identifier: MIT
#include "comparison/ListAlignment.h"

#include <algorithm>

namespace tharn {

namespace {

// The elements between two anchors: paired in order when both sides hold
// as many (the same hotspot, renamed; the same point, moved), else removed
// and added.
void AddGap(std::size_t old_from, std::size_t old_to, std::size_t new_from, std::size_t new_to,
            std::vector<AlignedPair>& steps) {
    // Old 2..4 against new 5..7 gives the pairs (2,5) and (3,6); one old element against two new
    // ones gives one removal, then two additions. Two empty ranges add nothing.
    if (old_to - old_from == new_to - new_from) {
        for (std::size_t k = 0; k < old_to - old_from; ++k) steps.push_back({old_from + k, new_from + k});
        return;
    }
    for (std::size_t i = old_from; i < old_to; ++i) steps.push_back({i, std::nullopt});
    for (std::size_t j = new_from; j < new_to; ++j) steps.push_back({std::nullopt, j});
}

// The anchors of the longest common run of old[from..) and new[from..),
// as pairs of indices, by the table of run lengths of every two suffixes.
std::vector<std::pair<std::size_t, std::size_t>> LongestRun(
    std::size_t old_from, std::size_t old_to, std::size_t new_from, std::size_t new_to,
    const std::function<bool(std::size_t, std::size_t)>& same_one) {
    const std::size_t rows = old_to - old_from;
    const std::size_t columns = new_to - new_from;
    // The extra row and column stand for empty suffixes. They stay 0, so the cells at the edge can
    // look one step further without a bounds test.
    std::vector<std::uint32_t> length((rows + 1) * (columns + 1), 0);
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    // Filled from the end backwards, since each cell builds on those below and to the right. For
    // old A B C and new B C D the first cell becomes 2, the length of the run B C.
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = columns; j-- > 0;)
            length[at(i, j)] = same_one(old_from + i, new_from + j)
                                   ? length[at(i + 1, j + 1)] + 1
                                   : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    std::vector<std::pair<std::size_t, std::size_t>> anchors;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < rows && j < columns) {
        // Walks the table from the front. In the example A is skipped, as 2 remain without it
        // against 1 without the new B; then B and C become anchors. On a tie the old element is
        // skipped first. `same_one` must answer the same here as when the table was filled.
        if (same_one(old_from + i, new_from + j)) {
            anchors.emplace_back(old_from + i, new_from + j);
            ++i;
            ++j;
        } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return anchors;
}

}  // namespace

std::vector<AlignedPair> AlignLists(std::size_t old_count, std::size_t new_count,
                                    const std::function<bool(std::size_t, std::size_t)>& same_one) {
    std::vector<AlignedPair> steps;
    std::size_t start = 0;
    // Setting aside the equal start and end keeps the table small when little has changed.
    while (start < old_count && start < new_count && same_one(start, start)) {
        steps.push_back({start, start});
        ++start;
    }
    std::size_t old_end = old_count;
    std::size_t new_end = new_count;
    // Stopping at `start` keeps an element from being paired twice: for old A and new A A the
    // first A is already taken, so the second new one is left as added.
    while (old_end > start && new_end > start && same_one(old_end - 1, new_end - 1)) {
        --old_end;
        --new_end;
    }
    // Widened before multiplying, so that the product cannot wrap where std::size_t has 32 bits
    // and slip under the limit.
    const std::uint64_t cells = static_cast<std::uint64_t>(old_end - start) * (new_end - start);
    std::vector<std::pair<std::size_t, std::size_t>> anchors;
    if (cells <= kMaxAlignmentCells) {
        anchors = LongestRun(start, old_end, start, new_end, same_one);
    } else {
        // 3000 old elements against 2000 new ones make 6,000,000 cells, above the limit of
        // 4,194,304: the first 2000 are paired by position, and the last AddGap reports the other
        // 1000 as removed.
        const std::size_t paired = std::min(old_end, new_end) - start;
        for (std::size_t k = 0; k < paired; ++k) anchors.emplace_back(start + k, start + k);
    }
    std::size_t old_next = start;
    std::size_t new_next = start;
    // Each gap is added before its anchor, which keeps the steps in the order of both lists.
    for (const auto& [old_index, new_index] : anchors) {
        AddGap(old_next, old_index, new_next, new_index, steps);
        steps.push_back({old_index, new_index});
        old_next = old_index + 1;
        new_next = new_index + 1;
    }
    // What follows the last anchor, or the whole middle when there is none.
    AddGap(old_next, old_end, new_next, new_end, steps);
    // Both ends moved back together, so the count taken from the old list holds for the new one
    // too.
    for (std::size_t k = 0; k < old_count - old_end; ++k) steps.push_back({old_end + k, new_end + k});
    return steps;
}

}  // namespace tharn
