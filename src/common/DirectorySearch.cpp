// SPDX-License-Identifier: MIT
#include "common/DirectorySearch.h"

#include <algorithm>

#include "common/Platform.h"

namespace tharn {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kNoFollow, status) == 0;
}

bool IsRegularFile(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kRegular;
}

// Every entry name of a directory except "." and "..".
std::vector<std::string> ListDirectory(const std::string& directory) {
    std::vector<std::string> names;
    if (platform::ListFolder(directory, names) != 0) return {};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NameOrderLess(a, b); });
    return names;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace

namespace {
bool PlainWildcardMatches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}
}  // namespace

bool WildcardMatches(std::string_view pattern, std::string_view name) {
    if (PlainWildcardMatches(pattern, name)) return true;
    // As on the original platform, a trailing ".*" also matches a name
    // without an extension, so "*.*" matches every name.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return PlainWildcardMatches(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

bool NameOrderLess(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto fa = static_cast<unsigned char>(FoldCase(a[i]));
        auto fb = static_cast<unsigned char>(FoldCase(b[i]));
        if (fa != fb) return fa < fb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<std::string> FindMatchingFiles(const std::string& directory, std::string_view pattern) {
    std::vector<std::string> matches;
    for (const std::string& name : ListDirectory(directory))
        if (WildcardMatches(pattern, name) && IsRegularFile(JoinPath(directory, name))) matches.push_back(name);
    return matches;
}

std::string ResolveCaseInsensitive(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    std::size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t stop = slash == std::string::npos ? path.size() : slash;
        std::string component = path.substr(start, stop - start);
        std::string candidate = resolved + component;
        if (!component.empty() && !Exists(candidate)) {
            std::string directory = resolved.empty() ? std::string() : resolved;
            for (const std::string& name : ListDirectory(directory))
                if (NamesEqualIgnoringCase(name, component)) {
                    candidate = resolved + name;
                    break;
                }
            if (!Exists(candidate)) return resolved + path.substr(start);
        }
        resolved = candidate;
        if (slash == std::string::npos) break;
        resolved += '/';
        start = slash + 1;
    }
    return resolved;
}

}  // namespace tharn
