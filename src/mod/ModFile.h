// SPDX-License-Identifier: MIT
// A mod package on disk: a ZIP file (any ZIP tool reads it) holding mod.json
// and one member per changed entry. Reading one is reading hostile input:
// the ZIP's own names and sizes, mod.json and every member are checked
// against ModLimits, and a member is read no further than its entry can
// need, whatever the ZIP says of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Result.h"
#include "mod/ModPackage.h"

namespace tharn {

// The opened package that a LoadedMod reads its members from.
class ModMembers;

struct LoadedMod {
    std::string path;  // how messages name the mod
    ModPackage package;
    // The package's members, each checked when the mod was read and read
    // again only when it is needed: a package's members are never all in
    // memory at once, however many packages a run is given.
    std::shared_ptr<ModMembers> members;

    // The compressed bytes of package.entries[index]'s member. Refused when
    // the package no longer gives them as it did (changed since it was
    // read). Safe to call from several threads at once.
    Result<std::vector<std::uint8_t>> Member(std::size_t index) const;
};

// Refused: a file that is no ZIP, is larger than ModLimits allow, has an
// unsafe member name, lacks mod.json or a member it names, or whose
// mod.json or members do not fit. A file that cannot be read throws
// CheckedError.
Result<LoadedMod> ReadModFile(const std::string& path);
// The same over bytes in memory; name is what messages call it.
Result<LoadedMod> ReadModBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);

// The package's bytes: mod.json first, then the members, stored as they are
// (zstd data do not deflate).
std::vector<std::uint8_t> ModFileBytes(const ModPackage& package, const std::vector<std::vector<std::uint8_t>>& members);

}  // namespace tharn
