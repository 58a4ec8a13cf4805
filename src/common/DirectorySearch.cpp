// SPDX-License-Identifier: MIT
#include "common/DirectorySearch.h"

#include <algorithm>
#include <optional>

#include "common/PathNames.h"
#include "common/PathSeparators.h"
#include "common/Platform.h"
#include "common/Utf8Text.h"
#include "common/Windows1252.h"

namespace tharn {

namespace {

// Finds files whose names on disk may differ from the asked name in case or encoding.
// ResolveGameName walks a path component by component, and FindMatchingFiles filters one directory
// by a wildcard; both read directories through ListDirectory, whose sorting makes the result
// independent of the system's order. Folding covers ASCII letters only, so the bytes of other
// characters must match exactly. A directory that cannot be listed counts as empty and raises no
// error.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Does not follow links, so a link whose target is gone still exists as an entry. A status call
// that fails for another reason also counts as absent.
bool Exists(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kNoFollow, status) == 0;
}

// Follows links, unlike Exists: a link to a regular file counts as one.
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

// Remembers only the last "*" and, on a mismatch, lets it take one more byte. For "*ab" and "aab",
// the "a" matches but "b" meets the second "a"; the star then takes the first "a" and "ab" matches
// the rest.
bool PlainWildcardMatches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so that a "*" in the name itself cannot use up the
        // wildcard as a plain character.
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
    // The name is used up here; a pattern with more than stars left over has not matched.
    return p == pattern.size();
}
}  // namespace

// "*.*" fails on "README" at first for want of a dot; with ".*" cut off, "*" matches it.
bool WildcardMatches(std::string_view pattern, std::string_view name) {
    if (PlainWildcardMatches(pattern, name)) return true;
    // As on the original platform, a trailing ".*" also matches a name
    // without an extension, so "*.*" matches every name.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return PlainWildcardMatches(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::string AsciiFolded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldCase(c);
    return folded;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// Compares folded bytes, then length, then the raw bytes, so only identical names tie. "a" comes
// before "B", and "File" before "file". The unsigned casts put bytes above 0x7F after ASCII.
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

// Gives bare names in NameOrderLess order, without the directory; JoinPath is needed only for the
// status check.
std::vector<std::string> FindMatchingFiles(const std::string& directory, std::string_view pattern) {
    std::vector<std::string> matches;
    for (const std::string& name : ListDirectory(directory))
        if (WildcardMatches(pattern, name) && IsRegularFile(JoinPath(directory, name))) matches.push_back(name);
    return matches;
}

namespace {

// One component of a game name, as found in its directory: the entry's name
// on disk and the form of the component that found it, for messages.
struct FoundComponent {
    std::string entry;
    std::string shown;
};

// The entry that equals name exactly or, failing that, the first that equals
// it regardless of ASCII case.
std::optional<std::string> FindEntry(const std::string& directory, const std::string& name) {
    // The directory is a plain prefix here, so it must be empty or end in "/". Trying the exact
    // name first picks "file" over "File" when both exist, and saves a listing.
    if (Exists(directory + name)) return name;
    for (const std::string& entry : ListDirectory(directory))
        if (NamesEqualIgnoringCase(entry, name)) return entry;
    return std::nullopt;
}

std::optional<FoundComponent> FindComponent(const std::string& directory, const std::string& component) {
    if (std::optional<std::string> entry = FindEntry(directory, component))
        return FoundComponent{*entry, EscapeInvalidUtf8(component)};
    // The second try reads the bytes as Windows-1252: the byte E9 becomes the UTF-8 bytes C3 A9.
    // ASCII names convert to themselves, and searching for them again would find nothing new.
    const std::string text = Windows1252ToUtf8(component);
    if (text == component) return std::nullopt;
    if (std::optional<std::string> entry = FindEntry(directory, text)) return FoundComponent{*entry, text};
    return std::nullopt;
}

// A name found nowhere, shown as text: its bytes when they are UTF-8, else
// the Windows-1252 text that the game meant; component by component.
std::string ShownAsUnfound(std::string_view rest) {
    std::string shown;
    for (std::size_t start = 0;;) {
        const std::size_t slash = rest.find('/', start);
        const std::string_view component = rest.substr(start, slash == std::string_view::npos ? rest.npos : slash - start);
        shown += IsValidUtf8(component) ? std::string(component) : Windows1252ToUtf8(component);
        if (slash == std::string_view::npos) return shown;
        shown += '/';
        start = slash + 1;
    }
}

}  // namespace

ResolvedName ResolveGameName(const std::string& path) {
    // A path that exists as given is returned unchanged, without the walk and its directory
    // listings.
    if (path.empty() || Exists(path)) return {path, ShownPath(EscapeInvalidUtf8(path))};
    ResolvedName name;
    std::size_t start = 0;
    if (path[0] == '/') {
        name = {"/", "/"};
        start = 1;
    }
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::size_t stop = slash == std::string::npos ? path.size() : slash;
        const std::string component = path.substr(start, stop - start);
        // "a//b" keeps its empty component, as the system reads it.
        if (!component.empty()) {
            std::optional<FoundComponent> found = FindComponent(name.path, component);
            // From the first component not found, the rest is appended as it was given. With only
            // "data" on disk, "DATA/Maps/x.def" becomes "data/Maps/x.def", which keeps the
            // corrected part.
            if (!found) return {name.path + path.substr(start), ShownPath(name.shown + ShownAsUnfound(path.substr(start)))};
            name.path += found->entry;
            name.shown += found->shown;
        }
        // A path ending in "/" gets here with an empty last component, so its slash is kept.
        if (slash == std::string::npos) return {name.path, ShownPath(name.shown)};
        name.path += '/';
        name.shown += '/';
        start = slash + 1;
    }
}

std::string ResolveCaseInsensitive(const std::string& path) { return ResolveGameName(path).path; }

}  // namespace tharn
