// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tharn {

// Name rules of the game's original platform, applied on POSIX: names compare
// without regard to ASCII letter case, and a directory's matches come in one
// fixed order.

// True when name matches pattern: '*' any run of characters (also none), '?'
// exactly one, every other character itself regardless of ASCII case.
bool WildcardMatches(std::string_view pattern, std::string_view name);

// True when two names are equal regardless of ASCII case.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// The text with its ASCII capitals made small, the one folding by which the
// toolkit compares names and keys ignoring letter case (bytes from 128 on
// stay as they are).
std::string AsciiFolded(std::string_view text);

// The order of matches: by name regardless of ASCII case, ties by bytes.
bool NameOrderLess(std::string_view a, std::string_view b);

// The names of the regular files (links to regular files included) in the
// directory that match the pattern, in NameOrderLess order. An empty
// directory means the current one; a directory that cannot be read has no
// matches.
std::vector<std::string> FindMatchingFiles(const std::string& directory, std::string_view pattern);

// Names that the game's data gives (a scene's artbase, the archive names of a
// hash file) are bytes of the Windows-1252 code page, while a Linux disk
// names its files in UTF-8 as a rule. Such a name is looked up component by
// component, each in this order, the first hit winning:
//   1. the component's bytes exactly,
//   2. the first entry of its directory, in NameOrderLess order, that equals
//      those bytes regardless of ASCII case,
//   3. the component's Windows-1252 text in UTF-8, exactly,
//   4. the first entry that equals that text regardless of ASCII case.
// Steps 3 and 4 are skipped for a component of ASCII bytes alone, where the
// text is the bytes. Only ASCII letters fold: "\xC9" (É) never finds "é".
// Where a component is found nowhere, the rest of the path is kept as
// formed, so opening the result fails as the original would.
struct ResolvedName {
    // What to open: the entries as found, then the rest as formed.
    std::string path;
    // How messages name it: the path as formed, with each component in the
    // form that was tried, always valid UTF-8.
    //  - a component found by its bytes (steps 1 and 2) shows its bytes as
    //    formed, each byte that is not UTF-8 written as \xHH;
    //  - a component found by its text (steps 3 and 4) shows that text as
    //    formed;
    //  - a component found nowhere, and every one after it, shows its bytes
    //    when they are valid UTF-8, else its Windows-1252 text: the name the
    //    game meant, in the form the user would look for.
    // ASCII letter case is always shown as formed, never as found, and the
    // separators are the system's own (ShownPath).
    std::string shown;
};

ResolvedName ResolveGameName(const std::string& path);

// ResolveGameName(path).path.
std::string ResolveCaseInsensitive(const std::string& path);

}  // namespace tharn
