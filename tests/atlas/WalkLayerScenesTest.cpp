// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "atlas/WalkLayerScenes.h"

namespace tharn {
namespace {

AtlasContents ScenesWithArtbases(const std::vector<std::string>& artbases) {
    AtlasContents contents;
    for (const std::string& artbase : artbases) {
        AtlasScene scene;
        scene.def.artbase = artbase;
        contents.scenes.push_back(scene);
    }
    return contents;
}

struct LayerCase {
    const char* layer;
    std::vector<std::size_t> scenes;
};

class WalkLayerScenesTest : public testing::TestWithParam<LayerCase> {};

TEST_P(WalkLayerScenesTest, TheLongestArtbaseThatBeginsTheNameWins) {
    const AtlasContents contents = ScenesWithArtbases({"hall", "hallway", "", "art\\Tower", "HALL"});
    AtlasEntry layer;
    layer.name = GetParam().layer;
    EXPECT_EQ(ScenesOfWalkLayer(contents, layer), GetParam().scenes) << layer.name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, WalkLayerScenesTest,
    testing::Values(LayerCase{"hallwalk.cod", {0, 4}},          // both scenes on hall, case ignored
                    LayerCase{"HallWayWalk.cod", {1}},          // hallway is longer than hall
                    LayerCase{"rooms/towerwalk.cod", {3}},      // folders on either side are left out
                    LayerCase{"cellar.cod", {}},                 // no artbase begins it
                    LayerCase{"hal.cod", {}},                    // an artbase longer than the name
                    LayerCase{"walk/hall", {0, 4}}));

}  // namespace
}  // namespace tharn
