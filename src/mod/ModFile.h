// SPDX-License-Identifier: MIT
// A mod package on disk: a ZIP file (any ZIP tool reads it) holding mod.json
// and one member per changed entry. Reading one is reading hostile input:
// the ZIP's own names and sizes, mod.json and every member are checked
// against ModLimits, and a member is read no further than its entry can
// need, whatever the ZIP says of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "mod/ModPackage.h"

namespace tharn {

struct LoadedMod {
    std::string path;  // how messages name the mod
    ModPackage package;
    // members[i] holds the compressed bytes of package.entries[i].
    std::vector<std::vector<std::uint8_t>> members;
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
