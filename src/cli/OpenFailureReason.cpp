// SPDX-License-Identifier: MIT
#include "cli/OpenFailureReason.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/CheckedError.h"

namespace tharn::cli {

std::string OpenFailureReason(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return SystemReason(EISDIR);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return SystemReason(errno != 0 ? errno : ENOENT);
    // It opens now: it changed since the reader tried.
    std::fclose(file);
    return "cannot be opened";
}

}  // namespace tharn::cli
