// SPDX-License-Identifier: MIT
// The shared Open DEF steps over inputs the caller opened: a scene and its
// background read straight out of an archive, with the viewer's messages.
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "render/SceneBackground.h"
#include "scene/SceneOpening.h"
#include "render/TTFixture.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

constexpr std::string_view kScene =
    "scenefile v5_00\r\n"
    "scene: hall\r\n"
    "artbase: \"rooms\\hall\"\r\n"
    "hotspots {\r\n\t{ 0, 0, 4, 2, name: \"n\" }\r\n}\r\n";

// An archive holding a scene and a picture one behind the other.
struct SceneArchive {
    SceneArchive() {
        bytes = test::ToBytes(kScene);
        picture_offset = bytes.size();
        const Bytes tt = test::EncodeTT(picture);
        bytes.insert(bytes.end(), tt.begin(), tt.end());
        picture_size = tt.size();
    }
    test::TTPicture picture = test::PatternPicture(6, 5, 4, 4);
    Bytes bytes;
    std::uint64_t picture_offset = 0;
    std::uint64_t picture_size = 0;
};

TEST(SceneBackgroundTest, SceneAndBackgroundComeStraightOutOfAnArchive) {
    SceneArchive archive;
    MemoryInput base("ROOMS.HAG", archive.bytes);
    SliceInput scene_entry(base, 0, kScene.size(), "ROOMS.HAG: hall.def");
    TDEF scene;
    EXPECT_TRUE(ReadScene(scene_entry, scene_entry.Name(), scene).Ok());
    EXPECT_EQ(scene.scene, "hall");
    EXPECT_EQ(scene.artbase, "rooms\\hall");
    EXPECT_EQ(scene.hotspots.size(), 1u);

    SliceInput picture_entry(base, archive.picture_offset, archive.picture_size);
    Raster background;
    EXPECT_TRUE(LoadBackground(picture_entry, "rooms/hall.tt", background).Ok());
    ASSERT_EQ(background.Width(), 6);
    EXPECT_EQ(background.Pixel(5, 4), archive.picture.ColorAt(5, 4));
}

TEST(SceneBackgroundTest, FailuresNameTheInputOrTheBackgroundAsShown) {
    SceneArchive archive;
    MemoryInput base("ROOMS.HAG", archive.bytes);
    // The scene entry cut in its header words: not a scene file.
    SliceInput scene_entry(base, 0, 12, "ROOMS.HAG: hall.def");
    TDEF scene;
    EXPECT_EQ(ReadScene(scene_entry, scene_entry.Name(), scene).Reason(), "Error parsing ROOMS.HAG: hall.def.");
    // The scene's bytes taken for a picture, and a picture cut short.
    SliceInput not_a_picture(base, 0, archive.picture_size);
    Raster background(2, 2);
    EXPECT_EQ(LoadBackground(not_a_picture, "rooms/hall.tt", background).Reason(), "rooms/hall.tt is not a valid TT file.");
    SliceInput cut(base, archive.picture_offset, archive.picture_size - 1);
    EXPECT_EQ(LoadBackground(cut, "rooms/s\xC3\xA9jour.tt", background).Reason(), "Error loading rooms/s\xC3\xA9jour.tt.");
    EXPECT_EQ(background.Width(), 2);
}

}  // namespace
}  // namespace tharn
