// SPDX-License-Identifier: MIT
// A comparison as one JSON document, as tharn diff --json prints it:
//   {"a": A, "b": B, "entries": [ENTRY, ...]}
// one object per entry that differs, in the order of the lines, holding what
// its line says as fields: "name", "change" ("added", "removed",
// "changed"), "kind", the sizes, and for a change "first_difference" with
// "scene" or "palettes" and "pictures", or "not_read".
#pragma once

#include <string>
#include <vector>

#include "comparison/EntryComparison.h"

namespace tharn {

// The document, without a line end. Texts that are no UTF-8 are written
// with U+FFFD in place of their bad bytes.
std::string ComparisonJsonText(const std::string& old_label, const std::string& new_label,
                               const std::vector<EntryDifference>& differences);

}  // namespace tharn
