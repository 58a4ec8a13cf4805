// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace tharn {

// The whole run of hagunpack with its arguments (the hash file and the
// archive directory; further ones are ignored). Returns 0 on every orderly
// end; I/O failures leave as CheckedError.
int RunHagunpack(const std::vector<std::string>& arguments);

}  // namespace tharn
