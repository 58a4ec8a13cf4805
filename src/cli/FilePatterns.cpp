// SPDX-License-Identifier: MIT
#include "cli/FilePatterns.h"

#include <stdexcept>

#include "common/DirectorySearch.h"
#include "common/PathSeparators.h"
#include "common/Platform.h"
#include "common/Utf8Text.h"

namespace tharn::cli {

namespace {

// The argument up to and including its last separator, empty when it has
// none.
std::string FolderPart(const std::string& argument) {
    const std::size_t slash = LastSeparator(argument);
    return slash == std::string::npos ? std::string() : argument.substr(0, slash + 1);
}

bool IsPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Never returns an empty list: it gives the argument itself, at least one match, or throws.
// ExpandFilePattern relies on this when it takes front().
std::vector<std::string> Matches(const std::string& argument) {
    const std::string folder = FolderPart(argument);
    const std::string name = argument.substr(folder.size());
    // Wildcards in the folder part are not looked at, and a plain name comes back without a look
    // at the disk, so a missing file shows up later.
    if (!platform::ExpandsFilePatterns() || !IsPattern(name)) return {argument};
    std::vector<std::string> matches = FindMatchingFiles(folder, name);
    if (matches.empty()) throw std::runtime_error("no file matches " + EscapeForTerminal(argument));
    for (std::string& match : matches) match = folder + match;
    return matches;
}

}  // namespace

// Arguments keep their typed order, and a file reached by two arguments stays in the list twice.
std::vector<std::string> ExpandFilePatterns(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    for (const std::string& argument : arguments) {
        std::vector<std::string> matches = Matches(argument);
        expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
    return expanded;
}

std::string ExpandFilePattern(const std::string& argument) {
    std::vector<std::string> matches = Matches(argument);
    if (matches.size() > 1) throw std::runtime_error(EscapeForTerminal(argument) + " matches more than one file");
    return matches.front();
}

}  // namespace tharn::cli
