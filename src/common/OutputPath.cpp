// SPDX-License-Identifier: MIT
#include "common/OutputPath.h"

namespace tharn {

namespace {

// Turns an archive name and an entry name into a relative output path, or into nothing when either
// part is refused. EntryPathFor tests the first character of the name as given, converts the
// separators, and only then looks for "..", because the components exist only in the converted
// text.
bool HasParentComponent(std::string_view path) {
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string_view component = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only a whole component counts: "a..b" passes, "a/../b" does not.
        if (component == "..") return true;
        if (slash == std::string_view::npos) return false;
        start = slash + 1;
    }
}

std::string FlattenedFileName(std::string_view file_name) {
    std::string converted(file_name);
    for (char& c : converted) {
        // One pass with an else keeps the two replacements apart: "a/b\c" gives "a_b/c", and the
        // new "/" is not flattened in turn.
        if (c == '/') c = '_';
        else if (c == '\\') c = '/';
    }
    return converted;
}

}  // namespace

std::string BaseNameOf(std::string_view archive_name) {
    // A name without a dot has no base name at all.
    std::size_t dot = archive_name.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(archive_name.substr(0, dot));
}

std::optional<std::string> BaseDirectoryFor(std::string_view archive_name) {
    std::string base_name = BaseNameOf(archive_name);
    if (base_name.empty() || base_name.front() == '/') return std::nullopt;
    return base_name;
}

std::optional<std::string> EntryPathFor(std::string_view file_name) {
    // A leading "/" needs no test, since it becomes "_".
    if (!file_name.empty() && file_name.front() == '\\') return std::nullopt;
    std::string path = FlattenedFileName(file_name);
    if (HasParentComponent(path)) return std::nullopt;
    return path;
}

std::optional<std::string> OutputPathFor(std::string_view archive_name, std::string_view file_name) {
    std::optional<std::string> base_directory = BaseDirectoryFor(archive_name);
    if (!base_directory) return std::nullopt;
    std::optional<std::string> entry_path = EntryPathFor(file_name);
    if (!entry_path) return std::nullopt;
    return *base_directory + "/" + *entry_path;
}

}  // namespace tharn
