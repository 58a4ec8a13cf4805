// SPDX-License-Identifier: MIT
// The commands of tharn's noun "scene", and the usage error they throw.
#pragma once

#include <string>
#include <vector>

namespace tharn::cli {

// The exit status for a command line that cannot be used.
inline constexpr int kUsageError = 64;

// Thrown by a command whose arguments are wrong; tharn writes the text and
// the command's usage on standard error and exits with kUsageError.
struct UsageError {
    std::string message;
};

// The subcommands. Each takes the arguments after its own name and returns
// the exit status.
int SceneCheck(const std::vector<std::string>& arguments);
int SceneExport(const std::vector<std::string>& arguments);
int SceneRender(const std::vector<std::string>& arguments);

}  // namespace tharn::cli
