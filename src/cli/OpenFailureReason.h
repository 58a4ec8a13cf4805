// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tharn::cli {

// Why a file that a reader could not open cannot be opened, as a reason
// for "tharn: FILE: REASON": "no such file or directory", "is a directory",
// "permission denied" ... The readers only answer that the open failed, so
// the file is looked at again here.
std::string OpenFailureReason(const std::string& path);

}  // namespace tharn::cli
