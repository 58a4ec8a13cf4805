// SPDX-License-Identifier: MIT
#include "archive/SetOutputFiles.h"

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

// Looks at files on disk before a set is written over or beside them. Both functions follow links,
// so a link is judged by the file it leads to.
std::uint32_t PermissionsOfPath(const std::string& path) {
    platform::FileStatus status;
    if (platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) != 0) return 0644;
    return status.permissions;
}

void RefuseSameFile(const std::string& target, const std::string& source) {
    platform::FileStatus target_status;
    platform::FileStatus source_status;
    // A target that cannot be looked at, such as one not there yet, passes; so does a missing
    // source.
    if (platform::StatusOfPath(target, platform::LinkPolicy::kFollow, target_status) != 0) return;
    if (platform::StatusOfPath(source, platform::LinkPolicy::kFollow, source_status) != 0) return;
    if (target_status.identity == source_status.identity)
        throw CheckedError(target, "would replace a file being read (use --in-place to change the set itself)");
}

}  // namespace tharn
