// SPDX-License-Identifier: MIT
#include "archive/EntryTreePath.h"

#include "common/OutputPath.h"
#include "common/Windows1252.h"

namespace tharn {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::variant<TreePath, PathRefusal> TreePathFor(std::string_view name_text) {
    // Tested before the split, where a leading separator would only show up as an empty component.
    if (!name_text.empty() && IsSeparator(name_text.front())) return PathRefusal{"starts at the root"};
    // The size test keeps both index reads in bounds. No separator has to follow the colon, so
    // "C:hall.tt" is refused too.
    if (name_text.size() >= 2 && IsAsciiLetter(name_text[0]) && name_text[1] == ':')
        return PathRefusal{"starts with a drive"};
    std::vector<std::string> components;
    std::size_t start = 0;
    // The body runs at least once and adds the piece after the last separator even when it is
    // empty. So an empty name gives one empty component and "a/" gives "a" and "", both refused
    // below, and components.back() always has an element to read.
    for (;;) {
        std::size_t stop = start;
        while (stop < name_text.size() && !IsSeparator(name_text[stop])) ++stop;
        components.emplace_back(name_text.substr(start, stop - start));
        if (stop == name_text.size()) break;
        start = stop + 1;
    }
    for (const std::string& component : components) {
        if (component.empty()) return PathRefusal{"an empty component"};
        if (component == "..") return PathRefusal{"a \"..\" component"};
        if (component == ".") return PathRefusal{"a \".\" component"};
    }
    TreePath path;
    path.file = components.back();
    components.pop_back();
    path.folders = std::move(components);
    return path;
}

std::string ExtractedPathFor(std::string_view archive_name, std::string_view stored_name) {
    const std::string base = Windows1252ToUtf8(BaseNameOf(archive_name));
    // The base must be exactly one folder level: an empty one would make the result start with
    // "/", and a separator would add levels.
    if (base.empty() || base.find_first_of("/\\") != std::string::npos) return {};
    const auto tree = TreePathFor(Windows1252ToUtf8(stored_name));
    const TreePath* path = std::get_if<TreePath>(&tree);
    // The refusal's reason is dropped here; callers see only the empty string.
    if (path == nullptr) return {};
    std::string relative = base;
    for (const std::string& folder : path->folders) relative += "/" + folder;
    return relative + "/" + path->file;
}

}  // namespace tharn
