// SPDX-License-Identifier: MIT
#include "archive/HagListing.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "common/Utf8Text.h"
#include "common/Windows1252.h"

namespace tharn {

// Each record keeps its index in the set, not its place in the list: with only slots 0 and 3 used,
// the two records carry 0 and 3.
std::vector<ListedEntry> ListEntries(const HagSet& set, bool every_slot) {
    std::vector<ListedEntry> entries;
    for (std::size_t i = 0; i < set.slots.size(); ++i) {
        const THashEntry& entry = set.slots[i].entry;
        const bool used = entry.Used != 0;
        if (!used && !every_slot) continue;
        std::optional<std::string> archive = set.ArchiveName(entry.Sct);
        // Converted here so that both the JSON and the text listing get UTF-8; a missing name
        // stays nullopt.
        if (archive) archive = Windows1252ToUtf8(*archive);
        entries.push_back(ListedEntry{i, used, archive, entry.Sct, EntryNameText(entry),
                                      entry.FileOfs, entry.FileSize, entry.EntryOfs});
    }
    return entries;
}

// The ordered JSON type keeps the keys in the order they are set below, so moving a line changes
// the output. The indent of -1 puts the whole array on one line.
std::string ListingJson(const std::vector<ListedEntry>& entries, bool with_used) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ListedEntry& entry : entries) {
        nlohmann::ordered_json object;
        object["slot"] = entry.slot;
        if (with_used) object["used"] = entry.used;
        // The key is present even without an archive name, with null as its value. Both branches
        // are wrapped because the conditional needs one common type.
        object["archive"] = entry.archive ? nlohmann::ordered_json(*entry.archive) : nlohmann::ordered_json(nullptr);
        object["number"] = entry.number;
        object["name"] = entry.name;
        object["offset"] = entry.offset;
        object["size"] = entry.size;
        object["entry_ofs"] = entry.entry_ofs;
        array.push_back(std::move(object));
    }
    // Names are valid UTF-8 by construction; replace rather than throw all
    // the same.
    return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

enum class Align { kLeft, kRight };
constexpr std::size_t kColumns = 5;
// Runs parallel to the cells of each row in ListingLines, so a new column must be added here, in
// the heading and in the row alike.
constexpr std::array<Align, kColumns> kAlign = {Align::kRight, Align::kLeft, Align::kRight, Align::kRight,
                                                Align::kLeft};

// Display width of UTF-8 text: one per code point.
std::size_t WidthOf(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "é" is C3 A9: C3
    // counts, A9 does not, so the width is 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::vector<std::string> ListingLines(const std::vector<ListedEntry>& entries) {
    std::vector<std::array<std::string, kColumns>> rows;
    // The heading is an ordinary row, so it takes part in the widths and is aligned like the cells
    // below it.
    rows.push_back({"Slot", "Archive", "Offset", "Size", "Name"});
    for (const ListedEntry& entry : entries)
        // Escaped before the widths are taken, so a control character in a
        // name neither reaches the terminal nor breaks the row.
        rows.push_back({std::to_string(entry.slot), EscapeForTerminal(entry.archive.value_or("-")),
                        std::to_string(entry.offset), std::to_string(entry.size),
                        entry.used ? EscapeForTerminal(entry.name) : "<empty slot>"});
    // The braces set every width to zero, which the maximum below starts from.
    std::array<std::size_t, kColumns> widths{};
    for (const auto& row : rows)
        for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], WidthOf(row[c]));

    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Cannot wrap below zero, as the width is the maximum over these same rows. Under
            // "Slot", a cell "7" gets three blanks before it.
            const std::string padding(widths[c] - WidthOf(row[c]), ' ');
            if (c > 0) line += "  ";
            if (c + 1 == kColumns) line += row[c];  // the last column needs no trailing blanks
            else line += kAlign[c] == Align::kRight ? padding + row[c] : row[c] + padding;
        }
        // The lines carry no line end; that is left to the caller.
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tharn
