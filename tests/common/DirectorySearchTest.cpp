// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "common/DirectorySearch.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest,
                         ::testing::Values(MatchCase{"*.tt", "ROOM.TT", true}, MatchCase{"room.tt", "ROOM.TT", true},
                                           MatchCase{"*.*", "NODOT", true}, MatchCase{"*.*", ".hidden", true},
                                           MatchCase{"x?.cod", "x1.cod", true}, MatchCase{"x?.cod", "x12.cod", false},
                                           MatchCase{"?", "", false}, MatchCase{"*", "", true},
                                           MatchCase{"a*b*c", "aXXbYYc", true}, MatchCase{"a*b*c", "aXXbYY", false},
                                           MatchCase{"*.tt", "room.ttx", false}, MatchCase{"room.*", "ROOM", true}, MatchCase{"[a]", "[A]", true}));

TEST(NameOrderTest, FoldsCaseThenBreaksTiesByBytes) {
    EXPECT_TRUE(NameOrderLess("apple", "Banana"));
    EXPECT_TRUE(NameOrderLess("ROOM", "room"));  // equal ignoring case, 'R' < 'r'
    EXPECT_FALSE(NameOrderLess("room", "ROOM"));
    EXPECT_TRUE(NameOrderLess("a", "ab"));
}

TEST(FindMatchingFilesTest, ListsRegularFilesInFixedOrder) {
    test::TempDir dir;
    for (const char* name : {"b.TT", "A.tt", "c.cod", ".x.tt"}) test::WriteFileText(dir / name, "x");
    std::filesystem::create_directory(dir / "sub.tt");
    std::filesystem::create_symlink(dir / "A.tt", dir / "link.tt");
    EXPECT_EQ(FindMatchingFiles(dir.Path().string() + "/", "*.tt"),
              (std::vector<std::string>{".x.tt", "A.tt", "b.TT", "link.tt"}));
    EXPECT_TRUE(FindMatchingFiles((dir / "missing").string(), "*").empty());
}

TEST(ResolveCaseInsensitiveTest, FindsEachComponentRegardlessOfCase) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Rooms");
    test::WriteFileText(dir / "Rooms" / "RM101.TT", "x");
    std::string root = dir.Path().string();
    EXPECT_EQ(ResolveCaseInsensitive(root + "/rooms/rm101.tt"), root + "/Rooms/RM101.TT");
    EXPECT_EQ(ResolveCaseInsensitive(root + "/Rooms/RM101.TT"), root + "/Rooms/RM101.TT");
    EXPECT_EQ(ResolveCaseInsensitive(root + "/rooms/missing.tt"), root + "/Rooms/missing.tt");
    EXPECT_EQ(ResolveCaseInsensitive(root + "/nope/rm101.tt"), root + "/nope/rm101.tt");
}

}  // namespace
}  // namespace tharn
