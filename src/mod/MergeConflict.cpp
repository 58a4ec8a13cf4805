// SPDX-License-Identifier: MIT
#include "mod/MergeConflict.h"

namespace tharn {

// Builds the line in one of two shapes: if any side has a value, each side shows its value and
// label, parted by commas; if none has, the labels alone are listed, as "a, b and c". Each side's
// version is its index into labels.
std::string ConflictText(const MergeConflict& conflict, std::span<const std::string> labels) {
    if (conflict.sides.empty()) return conflict.place;
    bool valued = false;
    for (const ConflictSide& side : conflict.sides) valued = valued || !side.value.empty();
    std::string text = conflict.place + ": ";
    if (!valued) text += "set differently by ";
    for (std::size_t i = 0; i < conflict.sides.size(); ++i) {
        const ConflictSide& side = conflict.sides[i];
        if (i > 0) text += !valued && i + 1 == conflict.sides.size() ? " and " : ", ";
        text += valued ? side.value + " in " + labels[side.version] : labels[side.version];
    }
    return text;
}

}  // namespace tharn
