// SPDX-License-Identifier: MIT
// The folder maker: the user's path made whole with its links followed, the
// levels below the root made one at a time, never through a link.
#include "common/FolderMaker.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "common/Platform.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

int CreateText(const SafeFolder& folder, const std::string& name, const std::string& text) {
    platform::Handle file;
    if (int error = folder.CreateNewFile(name, file)) return error;
    std::size_t done = 0;
    return platform::WriteAll(file, text.data(), text.size(), done);
}

TEST(FolderMakerTest, MakesEveryMissingLevelOfTheUsersPath) {
    test::TempDir dir;
    EXPECT_EQ(MakeFolderPath((dir / "a/b/c").string()), 0);
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_EQ(MakeFolderPath((dir / "a/b/c").string()), 0);  // there already: fine
    EXPECT_EQ(MakeFolderPath(""), 0);                        // the current folder
    test::WriteFileText(dir / "file", "x");
    EXPECT_EQ(MakeFolderPath((dir / "file/sub").string()), EEXIST);  // the first level that cannot be made
}

TEST(FolderMakerTest, TheUsersPathMayPassALink) {
    THARN_POSIX_ONLY("symbolic links");
    test::TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    EXPECT_EQ(MakeFolderPath((dir / "link/new").string()), 0);
    EXPECT_TRUE(fs::is_directory(dir / "real/new"));
}

TEST(FolderMakerTest, LevelsAreMadeBelowTheRootAndAnExistingFolderIsReused) {
    test::TempDir dir;
    FolderMaker maker;
    ASSERT_EQ(FolderMaker::OpenRoot((dir / "out").string(), maker), 0);  // the last level is made
    fs::create_directories(dir / "out/a/kept");
    test::WriteFileText(dir / "out/a/kept/old", "old");

    const SafeFolder* folder = maker.FolderAt({"a", "b", "c"});
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(CreateText(*folder, "f", "one"), 0);
    EXPECT_EQ(test::ReadFileBytes(dir / "out/a/b/c/f"), test::ToBytes("one"));
    EXPECT_EQ(maker.FolderAt({"a", "b", "c"}), folder);  // opened once
    const SafeFolder* kept = maker.FolderAt({"a", "kept"});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(CreateText(*kept, "new", "two"), 0);
    EXPECT_EQ(test::ReadFileBytes(dir / "out/a/kept/old"), test::ToBytes("old"));  // reused, not emptied
    EXPECT_EQ(maker.FolderAt({}), &maker.Root());
}

TEST(FolderMakerTest, APlantedLinkOnTheWayIsRefusedAtItsLevel) {
    THARN_POSIX_ONLY("symbolic links");
    test::TempDir dir;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "out/a");
    fs::create_directory_symlink(dir / "outside", dir / "out/a/planted");
    FolderMaker maker;
    ASSERT_EQ(FolderMaker::OpenRoot((dir / "out").string(), maker), 0);
    for (const std::vector<std::string>& levels :
         {std::vector<std::string>{"a", "planted"}, std::vector<std::string>{"a", "planted", "deeper"}}) {
        FolderMaker::LevelFailure failure;
        EXPECT_EQ(maker.FolderAt(levels, &failure), nullptr);
        EXPECT_EQ(failure.level, 1u);
        EXPECT_EQ(failure.error, platform::kLinkInTheWay);
    }
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
}

TEST(FolderMakerTest, FoldersPastTheKeptOnesAreStillMadeAndUsable) {
    test::TempDir dir;
    FolderMaker maker;
    ASSERT_EQ(FolderMaker::OpenRoot((dir / "out").string(), maker), 0);
    for (std::size_t i = 0; i < FolderMaker::kKeptFolders + 3; ++i) {
        const std::string name = "f" + std::to_string(i);
        const SafeFolder* folder = maker.FolderAt({name, "sub"});
        ASSERT_NE(folder, nullptr) << name;
        ASSERT_EQ(CreateText(*folder, "x", name), 0) << name;
        EXPECT_EQ(test::ReadFileBytes(dir / "out" / name / "sub/x"), test::ToBytes(name));
    }
}

// A maker that keeps every folder gives folders that stay valid for as
// long as it lives, past the bounded count too: the atlas hands each one
// to the threads that write into it later.
TEST(FolderMakerTest, AMakerKeepingEveryFolderKeepsEachOneValid) {
    test::TempDir dir;
    FolderMaker maker;
    ASSERT_EQ(FolderMaker::OpenRoot((dir / "out").string(), maker, FolderMaker::Keeping::kEvery), 0);
    std::vector<const SafeFolder*> folders;
    for (std::size_t i = 0; i < FolderMaker::kKeptFolders + 3; ++i) {
        folders.push_back(maker.FolderAt({"f" + std::to_string(i)}));
        ASSERT_NE(folders.back(), nullptr);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string name = "f" + std::to_string(i);
        ASSERT_EQ(CreateText(*folders[i], "x", name), 0) << name;
        EXPECT_EQ(test::ReadFileBytes(dir / "out" / name / "x"), test::ToBytes(name));
    }
}

}  // namespace
}  // namespace tharn
