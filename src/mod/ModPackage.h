// SPDX-License-Identifier: MIT
// A mod package as mod.json describes it: who made it, and per changed entry
// where it is in the game, the bytes it was made against and the bytes it
// brings. Entries can only be changed: a mod never adds or removes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tharn {

struct ModEntry {
    std::string name;     // the stored name, as UTF-8 (its bytes are Windows-1252)
    std::string archive;  // the archive's file name, "GLOBAL.HAG"
    std::int64_t slot = 0;
    std::int64_t old_offset = 0;  // FileOfs in the game it was made against
    std::int64_t old_size = 0;
    std::string old_sha256;
    std::int64_t new_size = 0;
    std::string new_sha256;
    std::string data;    // the ZIP member that holds the new bytes
    bool delta = false;  // the member is compressed against the old bytes
};

// A mod that a merged package holds the changes of, as its mod.json named
// it and as the merge was given it.
struct ModSource {
    std::string name;
    std::string version;
    std::string file;  // the package's file name, without its folder
    bool operator==(const ModSource&) const = default;
};

struct ModPackage {
    static constexpr int kFormat = 1;
    std::string name;
    std::string version;
    std::string author;
    std::string description;
    std::vector<ModEntry> entries;
    // A merged mod's sources, in the order given; empty for any other mod,
    // whose mod.json then has no "made_from".
    std::vector<ModSource> made_from;
};

}  // namespace tharn
