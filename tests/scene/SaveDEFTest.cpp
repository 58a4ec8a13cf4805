// SPDX-License-Identifier: MIT
// Export DEF into a file, as the viewer and tharn scene export share it.
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "scene/DEFExport.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

TEST(SaveDEFTest, EveryLineEndsInCRLFTheLastOneToo) {
    EXPECT_EQ(DEFFileText({"scenefile v5_00", "", "scene: x"}), "scenefile v5_00\r\n\r\nscene: x\r\n");
    EXPECT_EQ(DEFFileText({}), "");
}

TEST(SaveDEFTest, WritesTheSceneAndFillsTheLines) {
    test::TempDir dir;
    test::WriteFileText(dir / "hall.def", std::string(5000, 'x'));  // longer than the new text
    TDEF scene;
    scene.scene = "hall";
    std::vector<std::string> lines = {"stale"};
    ASSERT_TRUE(SaveDEF((dir / "hall.def").string(), scene, lines));
    std::vector<std::string> expected;
    ExportDEF(scene, expected);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(test::ReadFileBytes(dir / "hall.def"), test::ToBytes(DEFFileText(expected)));
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"hall.def"});
}

// The one step the caller reports itself: nothing is written, the lines
// are left alone.
TEST(SaveDEFTest, AFileThatCannotBeCreatedIsFalse) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.def");
    std::vector<std::string> lines = {"kept"};
    EXPECT_FALSE(SaveDEF((dir / "missing" / "out.def").string(), TDEF{}, lines));
    EXPECT_FALSE(SaveDEF((dir / "folder.def").string(), TDEF{}, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"folder.def/"});
}

// A folder that allows no new file, holding a file that may be written: the
// file is rewritten where it stands. Permissions do not hold back root.
TEST(SaveDEFTest, InAFolderThatAllowsNoNewFileTheFileIsRewrittenInPlace) {
    THARN_POSIX_ONLY("a folder's permission bits that allow no new file");
    if (test::RunsAsRoot()) GTEST_SKIP() << "permissions do not hold back root";
    test::TempDir dir;
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    test::WriteFileText(folder / "hall.def", std::string(5000, 'x'));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    TDEF scene;
    scene.scene = "hall";
    std::vector<std::string> lines = {"stale"};
    const bool saved = SaveDEF((folder / "hall.def").string(), scene, lines);
    std::vector<std::string> names = test::ListTree(folder);
    std::vector<std::uint8_t> written = test::ReadFileBytes(folder / "hall.def");
    // A file that does not exist cannot be made there at all.
    std::vector<std::string> untouched = {"kept"};
    const bool created = SaveDEF((folder / "new.def").string(), scene, untouched);
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(saved);
    std::vector<std::string> expected;
    ExportDEF(scene, expected);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(written, test::ToBytes(DEFFileText(expected)));
    EXPECT_EQ(names, std::vector<std::string>{"hall.def"});
    EXPECT_FALSE(created);
    EXPECT_EQ(untouched, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace tharn
