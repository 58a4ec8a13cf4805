// SPDX-License-Identifier: MIT
#include "common/FullPath.h"

#include <vector>

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

namespace {

std::string CurrentDirectory(const std::string& path) {
    std::string current;
    if (int error = platform::CurrentFolder(current))
        throw CheckedError(path, "cannot find the current directory: " + SystemReason(error));
    return current;
}

}  // namespace

std::string FullPath(const std::string& path) {
    std::string absolute = !path.empty() && path[0] == '/' ? path : CurrentDirectory(path) + "/" + path;

    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t slash = absolute.find('/', start);
        std::size_t stop = slash == std::string::npos ? absolute.size() : slash;
        std::string segment = absolute.substr(start, stop - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(std::move(segment));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }

    std::string result;
    for (const std::string& segment : segments) result += "/" + segment;
    if (result.empty() || absolute.back() == '/') result += '/';
    return result;
}

}  // namespace tharn
