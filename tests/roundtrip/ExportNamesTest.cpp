// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "roundtrip/ExportNames.h"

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
    EXPECT_EQ(InFolder("out", "a.png"), "out/a.png");
    EXPECT_EQ(InFolder("out/", "a.png"), "out/a.png");
    EXPECT_EQ(InFolder("", "a.png"), "a.png");
}

}  // namespace
}  // namespace tharn
