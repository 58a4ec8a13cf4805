// SPDX-License-Identifier: MIT
// Runs a built program and kills it with SIGKILL after a delay, as a crash or
// a power cut would end it: for tests that check what a program leaves on
// disk when it is stopped at any moment.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tharn::test {

// Starts the program with its output thrown away, waits for the delay, kills
// it unless it has ended, and reaps it. True when the kill came first.
bool RunAndKill(const std::string& name, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_directory, std::chrono::microseconds delay);

}  // namespace tharn::test
