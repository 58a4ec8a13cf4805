// SPDX-License-Identifier: MIT
#include "common/PathNames.h"

#include "common/PathSeparators.h"
#include "common/Platform.h"

namespace tharn {

// Splits paths at their last separator and joins them by text alone, without asking the file
// system whether anything exists.
std::string FileNameOf(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPart(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    // The separator is kept, so this part followed by FileNameOf gives the path back unchanged.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    if (slash == std::string_view::npos) return ".";
    // For "/x" the cut would leave an empty string, so the root is named outright.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, or "x" would become "/x" at the root.
    if (!path.empty() && !platform::IsSeparator(path.back())) path += '/';
    return ShownPath(path.append(name));
}

std::string ShownPath(std::string_view path) {
    std::string shown(path);
    for (char& c : shown)
        if (platform::IsSeparator(c)) c = platform::NativeSeparator();
    return shown;
}

}  // namespace tharn
