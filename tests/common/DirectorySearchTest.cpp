// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "common/DirectorySearch.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Checks the file lookups: matching names against wildcards, ordering them, listing a folder, and
// finding a path whose letter case or encoding differs from the disk. The wildcard and ordering
// tests work on strings alone, while the rest create real files in a temporary folder.
// ResolveGameName is tested through a table over one prepared folder, and each row must also agree
// with ResolveCaseInsensitive on the path to open.
struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.pattern << " ~ " << c.name; }

class WildcardTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, MatchesAsTheOriginalPlatform) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// "*.*" matches names without a dot, and "room.*" matches plain ROOM. "?" needs exactly one
// character, the pattern must reach the end of the name, so "*.tt" refuses room.ttx, and brackets
// are ordinary characters.
INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest,
                         ::testing::Values(MatchCase{"*.tt", "ROOM.TT", true}, MatchCase{"room.tt", "ROOM.TT", true},
                                           MatchCase{"*.*", "NODOT", true}, MatchCase{"*.*", ".hidden", true},
                                           MatchCase{"x?.cod", "x1.cod", true}, MatchCase{"x?.cod", "x12.cod", false},
                                           MatchCase{"?", "", false}, MatchCase{"*", "", true},
                                           MatchCase{"a*b*c", "aXXbYYc", true}, MatchCase{"a*b*c", "aXXbYY", false},
                                           MatchCase{"*.tt", "room.ttx", false}, MatchCase{"room.*", "ROOM", true}, MatchCase{"[a]", "[A]", true}));

TEST(NameOrderTest, FoldsCaseThenBreaksTiesByBytes) {
    // By bytes alone 'B' would sort before 'a', so this holds only because case is folded first.
    EXPECT_TRUE(NameOrderLess("apple", "Banana"));
    EXPECT_TRUE(NameOrderLess("ROOM", "room"));  // equal ignoring case, 'R' < 'r'
    EXPECT_FALSE(NameOrderLess("room", "ROOM"));
    EXPECT_TRUE(NameOrderLess("a", "ab"));
}

TEST(FindMatchingFilesTest, ListsRegularFilesInFixedOrder) {
    THARN_POSIX_ONLY("symbolic links");
    test::TempDir dir;
    // c.cod fails the pattern and the folder sub.tt is left out although its name fits, while a
    // link to a regular file is listed. The dot sorts before the letters, which puts .x.tt first.
    for (const char* name : {"b.TT", "A.tt", "c.cod", ".x.tt"}) test::WriteFileText(dir / name, "x");
    std::filesystem::create_directory(dir / "sub.tt");
    std::filesystem::create_symlink(dir / "A.tt", dir / "link.tt");
    EXPECT_EQ(FindMatchingFiles(dir.Path().string() + "/", "*.tt"),
              (std::vector<std::string>{".x.tt", "A.tt", "b.TT", "link.tt"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(FindMatchingFiles((dir / "missing").string(), "*").empty());
}

TEST(ResolveCaseInsensitiveTest, FindsEachComponentRegardlessOfCase) {
    THARN_POSIX_ONLY("names as bytes on a disk that tells letter case apart");
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Rooms");
    test::WriteFileText(dir / "Rooms" / "RM101.TT", "x");
    std::string root = dir.Path().string();
    EXPECT_EQ(ResolveCaseInsensitive(root + "/rooms/rm101.tt"), root + "/Rooms/RM101.TT");
    EXPECT_EQ(ResolveCaseInsensitive(root + "/Rooms/RM101.TT"), root + "/Rooms/RM101.TT");
    // The part that was found takes its spelling from the disk; the missing last part stays as
    // given.
    EXPECT_EQ(ResolveCaseInsensitive(root + "/rooms/missing.tt"), root + "/Rooms/missing.tt");
    EXPECT_EQ(ResolveCaseInsensitive(root + "/nope/rm101.tt"), root + "/nope/rm101.tt");
}

// A folder of names as a Linux disk holds them: mostly UTF-8, one with a
// raw Windows-1252 byte, directories in other letter cases.
class GameNameFolder {
public:
    GameNameFolder() {
        // A hex escape swallows each hex digit that follows it, so the character after one must
        // not be 0-9 or a-f in either case. The name "both" exists in both encodings to show which
        // is preferred.
        for (const char* name : {"s\xC3\xA9jour.tt",        // séjour.tt in UTF-8
                                 "caf\xE9.tt",               // a raw Windows-1252 byte
                                 "both\xE9.tt", "both\xC3\xA9.tt",
                                 "Rooms/RM101.TT", "r\xC3\xA9s/X.TT", "d\xE9/keep"}) {
            std::filesystem::create_directories((dir_ / name).parent_path());
            test::WriteFileText(dir_ / name, "x");
        }
    }
    // Ends in a slash so that a case's name can be appended directly.
    std::string Root() const { return dir_.Path().string() + "/"; }

private:
    test::TempDir dir_;
};

// One lookup: the name asked for, the path that must be opened and the form that messages must
// show. The last two can differ, since messages keep the letter case of the request.
struct GameNameCase {
    const char* what;
    const char* formed;
    const char* path;   // opened, below the folder
    const char* shown;  // in messages, below the folder
};

void PrintTo(const GameNameCase& c, std::ostream* out) { *out << c.what; }

class ResolveGameNameTest : public testing::TestWithParam<GameNameCase> {};

TEST_P(ResolveGameNameTest, TriesTheBytesThenTheWindows1252TextEachRegardlessOfCase) {
    THARN_POSIX_ONLY("names as bytes on a disk that tells letter case apart");
    const GameNameCase& c = GetParam();
    GameNameFolder folder;
    const ResolvedName resolved = ResolveGameName(folder.Root() + c.formed);
    EXPECT_EQ(resolved.path, folder.Root() + c.path);
    EXPECT_EQ(resolved.shown, folder.Root() + c.shown);
    // The simpler function must settle on the same path.
    EXPECT_EQ(ResolveCaseInsensitive(folder.Root() + c.formed), resolved.path);
}

// Take S\xE9JOUR.TT: no name on disk has those bytes, so E9 is read as Windows-1252 text and
// becomes C3 A9, which finds séjour.tt. Where the raw bytes do match, as for caf\xE9.tt, the byte
// is shown as the four characters \xE9. A missing name keeps its bytes in the path but is shown as
// text. Each directory is decided separately, so one shown name can mix both forms.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveGameNameTest,
    testing::Values(
        GameNameCase{"text found", "s\xE9jour.tt", "s\xC3\xA9jour.tt", "s\xC3\xA9jour.tt"},
        GameNameCase{"text found regardless of case", "S\xE9JOUR.TT", "s\xC3\xA9jour.tt", "S\xC3\xA9JOUR.TT"},
        GameNameCase{"bytes found", "caf\xE9.tt", "caf\xE9.tt", "caf\\xE9.tt"},
        GameNameCase{"bytes found regardless of case", "CAF\xE9.TT", "caf\xE9.tt", "CAF\\xE9.TT"},
        GameNameCase{"bytes before text", "BOTH\xE9.TT", "both\xE9.tt", "BOTH\\xE9.TT"},
        GameNameCase{"UTF-8 bytes found as they are", "s\xC3\xA9jour.tt", "s\xC3\xA9jour.tt", "s\xC3\xA9jour.tt"},
        // Only ASCII letters fold: E9 is é, C9 is É.
        GameNameCase{"no fold beyond ASCII", "S\xC9JOUR.TT", "S\xC9JOUR.TT", "S\xC3\x89JOUR.TT"},
        GameNameCase{"missing: its text", "gone\xE9.tt", "gone\xE9.tt", "gone\xC3\xA9.tt"},
        GameNameCase{"missing UTF-8: its bytes", "gone\xC3\xA9.tt", "gone\xC3\xA9.tt", "gone\xC3\xA9.tt"},
        GameNameCase{"each directory", "rooms/rm101.tt", "Rooms/RM101.TT", "rooms/rm101.tt"},
        GameNameCase{"directory by its text", "R\xE9S/x.tt", "r\xC3\xA9s/X.TT", "R\xC3\xA9S/x.tt"},
        GameNameCase{"directory by its bytes, file missing", "D\xE9/gone\xE9.tt", "d\xE9/gone\xE9.tt",
                     "D\\xE9/gone\xC3\xA9.tt"},
        GameNameCase{"missing directory: the rest as formed", "nope\xE9/caf\xE9.tt", "nope\xE9/caf\xE9.tt",
                     "nope\xC3\xA9/caf\xC3\xA9.tt"}));

TEST(ResolveGameNameTest, AnExistingPathIsKeptAndShownWithItsInvalidBytesEscaped) {
    THARN_POSIX_ONLY("names as bytes on a disk that tells letter case apart");
    test::TempDir dir;
    // FF and E9 are not valid UTF-8 here. Since the file exists under these very bytes, E9 is
    // shown escaped and not turned into é.
    test::WriteFileText(dir / "a\xFF\xE9\\b.tt", "x");
    const std::string path = dir.Path().string() + "/a\xFF\xE9\\b.tt";
    const ResolvedName resolved = ResolveGameName(path);
    EXPECT_EQ(resolved.path, path);
    EXPECT_EQ(resolved.shown, dir.Path().string() + "/a\\xFF\\xE9\\b.tt");  // a backslash stays itself
    // An empty name stays empty and does not resolve to some folder.
    EXPECT_EQ(ResolveGameName("").path, "");
}

}  // namespace
}  // namespace tharn
