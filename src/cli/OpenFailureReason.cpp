// SPDX-License-Identifier: MIT
#include "cli/OpenFailureReason.h"

#include "common/FileInput.h"

namespace tharn::cli {

std::string OpenFailureReason(const std::string& path) {
    // The same open as the reader's, so the reason is the one it met (a FIFO
    // or a folder is refused without waiting, as there).
    std::string reason;
    std::unique_ptr<FileInput> file = FileInput::Open(path, reason);
    if (file != nullptr) return "cannot be opened";  // it opens now: it changed since the reader tried
    return reason;
}

}  // namespace tharn::cli
