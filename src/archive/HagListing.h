// SPDX-License-Identifier: MIT
// The catalogue of a hash file as records: what `tharn hag list` prints as
// aligned text or as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/HagSet.h"

namespace tharn {

struct ListedEntry {
    std::size_t slot = 0;
    bool used = false;
    std::optional<std::string> archive;  // UTF-8; nullopt: the table names no archive for the number
    std::uint8_t number = 0;
    std::string name;  // UTF-8
    std::int32_t offset = 0;
    std::int32_t size = 0;
    std::int32_t entry_ofs = 0;
};

// The used entries in slot order, or with every_slot the empty ones too.
std::vector<ListedEntry> ListEntries(const HagSet& set, bool every_slot);

// One JSON array, an object per record; with_used adds "used" to each.
std::string ListingJson(const std::vector<ListedEntry>& entries, bool with_used);

// A heading and one row per record, each column as wide as its widest cell
// (numbers right-aligned); an empty slot's name reads "<empty slot>" and an
// archive without a name "-". Names and archives are shown as
// EscapeForTerminal shows them.
std::vector<std::string> ListingLines(const std::vector<ListedEntry>& entries);

}  // namespace tharn
