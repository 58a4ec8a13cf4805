// SPDX-License-Identifier: MIT
#include "common/OutputPath.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Everything from the first dot on is dropped, so "A.B.HAG" gives "A", and a name with no dot
// gives an empty base name, not the whole name. Slashes pass through, as "sub/dir" shows.
TEST(OutputPathTest, BaseNameEndsBeforeTheFirstDot) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC.HAG", "ABC"}, {"A.B.HAG", "A"}, {"HAG", ""}, {".HAG", ""}, {"", ""}, {"sub/dir.HAG", "sub/dir"},
    };
    for (const auto& [archive_name, base_name] : cases) EXPECT_EQ(BaseNameOf(archive_name), base_name) << archive_name;
}

// An empty base name or one starting at the root yields nullopt, the same archive names for which
// OutputPathFor refuses every file below.
TEST(OutputPathTest, BaseDirectoryIsOnlyOneBelowTheCurrentDirectory) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"ABC.HAG", "ABC"},      {"sub/dir.HAG", "sub/dir"}, {"HAG", std::nullopt},
        {".HAG", std::nullopt},  {"/tmp/x.HAG", std::nullopt},
    };
    for (const auto& [archive_name, directory] : cases)
        EXPECT_EQ(BaseDirectoryFor(archive_name), directory) << archive_name;
}

struct PathCase {
    const char* archive_name;
    const char* file_name;
    std::optional<std::string> path;  // nullopt: refused
};

// Two separate mappings: "/" becomes "_" and "\" becomes "/", so "a/b\c/d" turns into a_b/c_d. The
// ".." check must look at the flattened components: "../x" is then the single name ".._x" and
// passes, while a bare ".." is refused. "C:" passes here as an ordinary component; on Windows
// platform::CheckOutputName is what refuses it.
TEST(OutputPathTest, SlashesAreFlattenedAndBackslashesSeparate) {
    const PathCase cases[] = {
        {"ABC.HAG", "ROOM.TT", "ABC/ROOM.TT"},
        {"ABC.HAG", "gfx/room.tt", "ABC/gfx_room.tt"},
        {"ABC.HAG", "gfx\\room.tt", "ABC/gfx/room.tt"},
        {"ABC.HAG", "a/b\\c/d", "ABC/a_b/c_d"},
        // "/" never separates, so these stay flat names inside the directory.
        {"ABC.HAG", "/etc/passwd", "ABC/_etc_passwd"},
        {"ABC.HAG", "../x", "ABC/.._x"},
        {"ABC.HAG", "..", std::nullopt},
        // Dots that do not form a ".." component are ordinary names.
        {"ABC.HAG", "...", "ABC/..."},
        {"ABC.HAG", "..x\\.\\y..", "ABC/..x/./y.."},
        {"ABC.HAG", "C:\\x", "ABC/C:/x"},
        {"ABC.HAG", "", "ABC/"},
        {"A.B.HAG", "f", "A/f"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(OutputPathFor(c.archive_name, c.file_name), c.path) << c.file_name;
}

// One ".." component is enough for refusal, even where the path would resolve inside: "a\.." comes
// back to ABC itself. The empty component in "a\\..\x" does not hide the ".." after it, and a
// leading "\" is refused too.
TEST(OutputPathTest, PathsThatWouldLeaveTheBaseDirectoryAreRefused) {
    const PathCase cases[] = {
        {"ABC.HAG", "..\\x", std::nullopt},
        {"ABC.HAG", "..\\..\\..\\etc\\passwd", std::nullopt},
        {"ABC.HAG", "a\\..\\..\\x", std::nullopt},
        {"ABC.HAG", "a\\..", std::nullopt},
        {"ABC.HAG", "a\\\\..\\x", std::nullopt},
        {"ABC.HAG", "\\etc\\passwd", std::nullopt},
        {"ABC.HAG", "\\x", std::nullopt},
        // An empty base name would put the file at the root.
        {"HAG", "x", std::nullopt},
        {".HAG", "x", std::nullopt},
        {"", "x", std::nullopt},
        // A base name that starts at the root.
        {"/tmp/x.HAG", "y", std::nullopt},
        {"/.HAG", "y", std::nullopt},
    };
    // Both names are printed because several cases share the file name "x" or "y" and differ only
    // in the archive.
    for (const PathCase& c : cases)
        EXPECT_EQ(OutputPathFor(c.archive_name, c.file_name), c.path) << c.archive_name << " " << c.file_name;
}

}  // namespace
}  // namespace tharn
