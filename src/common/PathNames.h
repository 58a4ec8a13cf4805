// SPDX-License-Identifier: MIT
// The parts of a path as the user or a file names it, and a path made from
// a folder and a name: "/" separates on every system, "\" as well where the
// system takes it as a separator.
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// The name after the last separator ("hall.tt" of "samples/hall.tt"); the
// whole path when it has none.
std::string FileNameOf(std::string_view path);

// The folder part of a path as given, up to and including its last
// separator; empty for a name in the current folder.
std::string FolderPart(std::string_view path);

// The folder of a path as the system takes it: without the last separator,
// "." for a name in the current folder, "/" for a name at the root.
std::string FolderOf(std::string_view path);

// The folder, as the user named it, followed by the name: a separator
// between them unless the folder is empty or ends in one; in the form
// ShownPath gives, as a message names the file by it.
std::string JoinPath(std::string_view folder, std::string_view name);

// A path as messages show it: each separator the system's own
// (platform::NativeSeparator), so that a folder the user typed with "\" and
// a name below it with "/" read as one path on Windows. Unchanged on POSIX.
std::string ShownPath(std::string_view path);

}  // namespace tharn
