// SPDX-License-Identifier: MIT
// Runs a built program with its standard error on a pseudo-terminal, as a
// person at a terminal runs it: for the progress lines, which only a
// terminal gets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tharn::test {

// out is what the program wrote on standard output (a pipe), err every byte
// it wrote on the terminal, carriage returns included.
RunResult RunOnTerminal(const std::string& name, const std::vector<std::string>& arguments,
                        const std::filesystem::path& working_directory);

}  // namespace tharn::test
