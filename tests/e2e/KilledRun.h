// SPDX-License-Identifier: MIT
// Runs a built program and kills it with SIGKILL after a delay, as a crash or
// a power cut would end it, or sends it another signal: for tests that check
// what a program leaves on disk when it is stopped at any moment.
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

// How a run that was sent a signal ended.
struct SignalledRun {
    bool signal_sent = false;  // false: the program had ended before the delay was over
    int exit_status = -1;      // its status, or 128 + the number of the signal that ended it
};

// The same with any signal (SIGINT, SIGTERM: an interrupt the program may
// handle), sent unless the program has ended. The program starts with the
// default action for the signal, whatever the test's own is.
SignalledRun RunAndSignal(const std::string& name, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_directory, std::chrono::microseconds delay, int signal);

}  // namespace tharn::test
