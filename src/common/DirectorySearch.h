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

// The order of matches: by name regardless of ASCII case, ties by bytes.
bool NameOrderLess(std::string_view a, std::string_view b);

// The names of the regular files (links to regular files included) in the
// directory that match the pattern, in NameOrderLess order. An empty
// directory means the current one; a directory that cannot be read has no
// matches.
std::vector<std::string> FindMatchingFiles(const std::string& directory, std::string_view pattern);

// The path of an existing entry that equals path regardless of ASCII case,
// component by component: a component that does not exist as written is
// replaced by the first entry of its directory, in NameOrderLess order, that
// equals it regardless of case. Where nothing matches, the rest of the path is
// kept as written, so opening the result fails as the original would.
std::string ResolveCaseInsensitive(const std::string& path);

}  // namespace tharn
