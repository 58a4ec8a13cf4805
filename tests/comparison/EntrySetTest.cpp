// SPDX-License-Identifier: MIT
// The names a game's entries and a folder's files are compared by: the
// paths tharn hag extract writes, each once.
#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"
#include "catalogue/GameFixture.h"
#include "comparison/EntrySet.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const EntrySet& set) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : set) names.push_back(name);
    return names;
}

test::Bytes BytesOf(const SetEntry& entry) {
    Result<std::unique_ptr<Input>> opened = entry.open();
    EXPECT_TRUE(opened.Ok()) << opened.Reason();
    return opened.Value()->ReadAll();
}

// Folders from both separators, a later entry on a path an earlier one took
// (in another letter case) and a name extract refuses are left as extract
// leaves them.
TEST(EntrySetTest, AGamesEntriesAreNamedByTheirExtractedPathsEachOnce) {
    test::TempDir dir;
    const fs::path hash = dir / "game.has";
    test::WriteGame(hash, {{0, "ROOMS.000", "ROOMS.HAG"}, {1, "GLOBAL.000", "GLOBAL.HAG"}},
                    {{"hall.def", 0, test::ToBytes("first")},
                     {"HALL.DEF", 0, test::ToBytes("second")},
                     {"gfx\\walker.ss", 1, test::ToBytes("ss")},
                     {"art/tower.tt", 1, test::ToBytes("tt")},
                     {"../evil", 0, test::ToBytes("no")},
                     {"unused.def", 0, test::ToBytes("no"), 0}});
    Result<Catalogue> catalogue = Catalogue::Open(hash.string());
    ASSERT_TRUE(catalogue.Ok()) << catalogue.Reason();
    const EntrySet set = EntriesOfCatalogue(catalogue.Value());
    EXPECT_EQ(Names(set), (std::vector<std::string>{"GLOBAL/art/tower.tt", "GLOBAL/gfx/walker.ss", "ROOMS/hall.def"}));
    EXPECT_EQ(BytesOf(set.at("ROOMS/hall.def")), test::ToBytes("first"));
    EXPECT_EQ(set.at("GLOBAL/gfx/walker.ss").size, 2);
}

TEST(EntrySetTest, AFoldersFilesAreNamedByTheirPathsBelowIt) {
    test::TempDir dir;
    fs::create_directories(dir / "tree" / "ROOMS" / "deep");
    test::WriteFileText(dir / "tree" / "ROOMS" / "hall.def", "scene");
    test::WriteFileText(dir / "tree" / "ROOMS" / "deep" / "a.bin", "ab");
    test::WriteFileText(dir / "tree" / "top.txt", "t");
    const Result<EntrySet> set = EntriesOfFolder((dir / "tree").string());
    ASSERT_TRUE(set.Ok()) << set.Reason();
    EXPECT_EQ(Names(set.Value()), (std::vector<std::string>{"ROOMS/deep/a.bin", "ROOMS/hall.def", "top.txt"}));
    EXPECT_EQ(BytesOf(set.Value().at("ROOMS/deep/a.bin")), test::ToBytes("ab"));
    EXPECT_FALSE(EntriesOfFolder((dir / "missing").string()).Ok());
    const Result<EntrySet> file = EntriesOfFolder((dir / "tree" / "top.txt").string());
    ASSERT_FALSE(file.Ok());
    EXPECT_EQ(file.Refused().reason, "not a folder");
}

}  // namespace
}  // namespace tharn
