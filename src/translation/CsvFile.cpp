// SPDX-License-Identifier: MIT
#include "translation/CsvFile.h"

#include <array>
#include <optional>

#include "common/DirectorySearch.h"

namespace tharn {

namespace {

// Turns rows of translation text into CSV and back. On the way out, each value passes through
// AppendField under a fixed header row. On the way in, SplitRecords cuts the whole text into
// records before ParseCsvText matches the header's names to columns and copies the fields into
// rows. Both directions rely on kCsvColumns and CsvRow having the same order, so a column added or
// moved must change in both functions too. Malformed text gives a Refusal instead of rows.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A field without a comma, quote or line break goes out bare. Otherwise it is wrapped in quotes
// and its own quotes are doubled, so say "hi" becomes "say ""hi""".
void AppendField(std::string& out, const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Splits the text into records of fields, quotes taken off. The line of
// each record's start is kept for messages.
struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// Each pass of the outer loop reads one record and each pass of the inner loop one field. Line
// feeds inside quotes are counted as well, so a record that follows a field of several lines still
// gets its true line number.
Result<std::vector<Record>> SplitRecords(std::string_view text) {
    std::vector<Record> records;
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        Record record{line, {}};
        for (;;) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                const std::size_t opened_on = line;
                ++at;
                for (;;) {
                    if (at >= text.size()) return Refusal{"line " + std::to_string(opened_on) + ": a quoted field is never closed"};
                    const char c = text[at++];
                    // A doubled quote stands for one quote of the text, while a single one ends
                    // the field: "a""b" is read as a"b.
                    if (c == '"') {
                        if (at < text.size() && text[at] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                }
                // Text between the closing quote and the separator is kept,
                // as spreadsheet programs keep it.
                while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') field += text[at++];
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') field += text[at++];
            }
            record.fields.push_back(std::move(field));
            // A comma announces another field even at the end of the text, so "a," gives two
            // fields, the second empty. A row whose last column is an empty translation is
            // therefore complete.
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        ++line;
        // An empty line reads as one empty field and is dropped, though it still counts as a line.
        // A line holding just a comma has two fields and is kept.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

std::string CsvText(const std::vector<CsvRow>& rows) {
    std::string out(kByteOrderMark);
    for (std::size_t i = 0; i < std::size(kCsvColumns); ++i) {
        if (i > 0) out += ',';
        out += kCsvColumns[i];
    }
    out += "\r\n";
    for (const CsvRow& row : rows) {
        const std::array<const std::string*, 6> fields = {&row.id,    &row.scene,  &row.hotspot,
                                                          &row.field, &row.source, &row.translation};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) out += ',';
            AppendField(out, *fields[i]);
        }
        out += "\r\n";
    }
    return out;
}

Result<std::vector<CsvRow>> ParseCsvText(const std::string& text) {
    std::string_view body = text;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
    Result<std::vector<Record>> split = SplitRecords(body);
    if (!split) return split.Refused();
    const std::vector<Record>& records = split.Value();
    if (records.empty()) return Refusal{"the CSV file has no header row"};

    std::array<std::optional<std::size_t>, 6> column;
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
        const std::string name = AsciiFolded(records[0].fields[i]);
        // Where the header gives a name twice, the leftmost column is used.
        for (std::size_t c = 0; c < column.size(); ++c)
            if (name == kCsvColumns[c] && !column[c]) column[c] = i;
    }
    for (std::size_t c = 0; c < column.size(); ++c)
        if (!column[c]) return Refusal{"the CSV file has no column '" + std::string(kCsvColumns[c]) + "'"};

    std::vector<CsvRow> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        std::array<std::string, 6> values;
        for (std::size_t c = 0; c < column.size(); ++c) {
            // A row may stop short of columns that are not needed, but it must reach each of the
            // six that are.
            if (*column[c] >= record.fields.size())
                return Refusal{"line " + std::to_string(record.line) + ": the row has no field for '" + kCsvColumns[c] + "'"};
            values[c] = record.fields[*column[c]];
        }
        rows.push_back({values[0], values[1], values[2], values[3], values[4], values[5]});
    }
    return rows;
}

}  // namespace tharn
