// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tharn::fuzz {

// A private directory of this fuzzing process, made once, kept for the run.
// Making it also sends standard output to /dev/null, so that the programs'
// console lines do not flood the fuzzer's log.
const std::string& WorkDirectory();

// Writes the input to a file of the given name in WorkDirectory() and
// returns its path, for code that reads files.
std::string WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Removes every entry of a directory (not the directory itself).
void ClearDirectory(const std::string& directory);

}  // namespace tharn::fuzz
