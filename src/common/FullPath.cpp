// SPDX-License-Identifier: MIT
#include "common/FullPath.h"

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

// Makes a path absolute; on failure it throws CheckedError with the path as given and the system's
// reason.
std::string FullPath(const std::string& path) {
    std::string absolute;
    if (int error = platform::AbsolutePath(path, absolute))
        throw CheckedError(path, "cannot find the current directory: " + SystemReason(error));
    return absolute;
}

}  // namespace tharn
