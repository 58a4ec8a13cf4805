// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tharn {

// The absolute form of a path, found by text alone: a relative path is taken
// from the current directory, empty and "." segments are dropped and each
// ".." removes the segment before it (never climbing above the root). Links
// are not followed, so "link/.." is the directory that holds the link. A
// trailing '/' is kept. A current directory that cannot be found throws
// CheckedError naming the path.
std::string FullPath(const std::string& path);

}  // namespace tharn
