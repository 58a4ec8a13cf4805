// SPDX-License-Identifier: MIT
// Where hagunpack and the commands that unpack archives put an entry: the
// archive's base-name folder and the entry's path below it, refused where it
// would reach outside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tharn {

// The directory an archive's files go to: the archive name up to, not
// including, its first "." ("ABC.HAG" gives "ABC"). A name without a dot
// ("HAG") or with nothing before it (".HAG") has an empty base name.
std::string BaseNameOf(std::string_view archive_name);

// The base-name directory as it may be created below the current directory;
// nullopt for an empty base name and one that starts at the root. (A base
// name holds no ".", so it can have no ".." component.)
std::optional<std::string> BaseDirectoryFor(std::string_view archive_name);

// Where an entry's file is written, relative to its base-name directory:
// FileName with every "/" replaced by "_" and every "\" taken as a directory
// separator. nullopt for a FileName that starts with a separator and for one
// with a ".." component, which would reach outside the base-name directory.
std::optional<std::string> EntryPathFor(std::string_view file_name);

// Where an entry's file is written, relative to the current directory: the
// base name, "/", and FileName with every "/" replaced by "_" and every "\"
// taken as a directory separator (the game's names use "\" for folders; "/"
// is kept as part of a flat name).
//
// Nothing may be written outside the base-name directory, so there is no path
// (nullopt) for an empty base name (the file would land at the root), a base
// name that starts at the root, a FileName that starts with a separator, and
// a path with a ".." component.
std::optional<std::string> OutputPathFor(std::string_view archive_name, std::string_view file_name);

}  // namespace tharn
