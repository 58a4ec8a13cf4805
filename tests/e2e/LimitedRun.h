// SPDX-License-Identifier: MIT
// Runs a built program like RunProgram, with limits of its own: a file size
// limit (writes past it fail with "file too large", as on a full disk) and a
// time after which a program that waits forever is killed, so that a test
// of a FIFO fails instead of hanging.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tharn::test {

struct ChildLimits {
    std::optional<std::uint64_t> file_size;  // bytes; SIGXFSZ is ignored, so a write past it fails
    // false: SIGXFSZ left at its default action, as a shell leaves it, so
    // that the program itself must keep a write past the limit from ending it.
    bool ignore_file_size_signal = true;
    int kill_after_seconds = 30;             // then the status is 128 + SIGKILL
};

RunResult RunLimited(const std::string& name, const std::vector<std::string>& arguments,
                     const std::filesystem::path& working_directory, const ChildLimits& limits);

// Exit status of a program that was killed for waiting too long.
inline constexpr int kKilledForWaiting = 128 + 9;

}  // namespace tharn::test
