// SPDX-License-Identifier: MIT
// What writing a set into a folder of its own (hag replace -o, hag compact
// -o) asks of each file it writes: that it is none of the files being read,
// and the permissions it takes from the file it copies.
#pragma once

#include <cstdint>
#include <string>

namespace tharn {

// The permissions of the file at path, or 0644 when it cannot be looked at.
std::uint32_t PermissionsOfPath(const std::string& path);

// Throws CheckedError(target, "would replace a file being read (use
// --in-place to change the set itself)") when target is source, by its name
// or through a link.
void RefuseSameFile(const std::string& target, const std::string& source);

}  // namespace tharn
