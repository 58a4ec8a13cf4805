// SPDX-License-Identifier: MIT
// Translations as a table for spreadsheet programs: CSV as RFC 4180 writes
// it (fields quoted where they hold a comma, a quote or a line break, rows
// ended by CR LF), in UTF-8 behind a byte-order mark, which is how those
// programs tell UTF-8 from their own code page.
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

namespace tharn {

inline constexpr const char* kCsvColumns[] = {"id", "scene", "hotspot", "field", "source", "translation"};

struct CsvRow {
    std::string id;  // the place, "ROOMS/hall.def:hotspot 3:name"
    std::string scene;
    std::string hotspot;
    std::string field;
    std::string source;
    std::string translation;
};

// The file's text: the byte-order mark, the header row, one row each.
std::string CsvText(const std::vector<CsvRow>& rows);

// The rows of a CSV text: with or without the byte-order mark, rows ended by
// CR LF or LF alone, the columns found by their names in the header row (in
// any order, letter case ignored; other columns are ignored). Refused,
// naming the line: a column missing from the header, a quote left open, a
// row with fewer fields than the header names.
Result<std::vector<CsvRow>> ParseCsvText(const std::string& text);

}  // namespace tharn
