// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace tharn::cli {

// The file arguments of a command with their wildcards expanded where the
// system's prompt leaves that to the program (platform::ExpandsFilePatterns,
// Windows): an argument whose name part holds '*' or '?' becomes the
// matching files of its folder, as the converters match them (ASCII case
// ignored, in name order), each with the folder as typed. A pattern that
// matches no file throws (std::runtime_error "no file matches PATTERN",
// exit status 1). Elsewhere the arguments come back as they are: the shell
// has expanded them already.
std::vector<std::string> ExpandFilePatterns(const std::vector<std::string>& arguments);

// The one file of a single file argument, expanded as above; a pattern that
// matches more than one file throws ("PATTERN matches more than one file").
std::string ExpandFilePattern(const std::string& argument);

}  // namespace tharn::cli
