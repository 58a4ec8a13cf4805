// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "roundtrip/ExportNames.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Frame numbers are padded to the digits of the block's frame count, as
// spritedump pads them; later sprite blocks carry their number.
TEST(ExportNamesTest, FrameNamesPadAsSpritedumpAndNameTheirBlock) {
    struct Case {
        std::size_t block;
        std::int32_t frame;
        std::int32_t count;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 1, "walk_0.png"},     {0, 8, 9, "walk_8.png"},      {0, 3, 10, "walk_03.png"},
        {0, 99, 100, "walk_099.png"}, {1, 0, 12, "walk_1_00.png"}, {2, 11, 12, "walk_2_11.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameImageName("walk", c.block, c.frame, c.count), c.name);
}

TEST(ExportNamesTest, BaseNamesDropTheFolderAndTheLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"samples/hall.tt", "hall"}, {"a.b.c", "a.b"}, {"/x/old.set/pic", "pic"}, {".tt", ".tt"}, {"pic.", "pic"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(ExportBaseName(path), base) << path;
    EXPECT_EQ(FolderPart("samples/hall.tt"), "samples/");
    EXPECT_EQ(FolderPart("hall.tt"), "");
    // Joined in the form messages show: the system's separators.
    EXPECT_EQ(JoinPath("out", "a.png"), test::NativePath("out/a.png"));
    EXPECT_EQ(JoinPath("out/", "a.png"), test::NativePath("out/a.png"));
    EXPECT_EQ(JoinPath("", "a.png"), "a.png");
}

// On Windows "\" separates folders too, so a full path of the system gives
// its file's base name and folder, not one long name.
TEST(ExportNamesTest, OnWindowsABackslashSeparatesFolders) {
    THARN_WINDOWS_ONLY("only Windows takes \\ as a separator");
    EXPECT_EQ(ExportBaseName("Z:\\in\\hall.tt"), "hall");
    EXPECT_EQ(ExportBaseName("Z:\\in/sub\\hall.tt"), "hall");
    EXPECT_EQ(FolderPart("Z:\\in\\hall.tt"), "Z:\\in\\");
    EXPECT_EQ(JoinPath("Z:\\out\\", "hall.png"), "Z:\\out\\hall.png");
    EXPECT_EQ(JoinPath("Z:\\out", "hall.png"), "Z:\\out\\hall.png");
    EXPECT_EQ(JoinPath("Z:/out", "sub/hall.png"), "Z:\\out\\sub\\hall.png");
}

}  // namespace
}  // namespace tharn
