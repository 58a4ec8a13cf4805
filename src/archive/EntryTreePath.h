// SPDX-License-Identifier: MIT
// Where `tharn hag extract` puts an entry: below its archive's base-name
// folder, every "/" or "\" of the stored name a real folder level. Names that
// would reach outside that folder are refused with a reason.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tharn {

struct TreePath {
    std::vector<std::string> folders;  // the levels below the base folder, outermost first
    std::string file;
};

struct PathRefusal {
    std::string reason;  // "a \"..\" component", "an empty component" ...
};

// The path of a stored name (its Windows-1252 text in UTF-8). Refused: a
// ".." component, an empty component (an empty name, "a//b", a trailing
// separator), a leading "/" or "\", and a drive-like "X:" start.
std::variant<TreePath, PathRefusal> TreePathFor(std::string_view name_text);

// Where `tharn hag extract` writes an entry, relative to its target folder:
// "BASE/folders/file", "/"-separated, from the archive's and the entry's
// names as stored (Windows-1252 bytes), in UTF-8. Empty where extract
// refuses the entry: a refused stored name, an archive name with no base or
// a base that holds a separator.
std::string ExtractedPathFor(std::string_view archive_name, std::string_view stored_name);

}  // namespace tharn
