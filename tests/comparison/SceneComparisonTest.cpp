// SPDX-License-Identifier: MIT
// The scene comparison as a table: each case edits a small scene and names
// the phrases tharn diff prints for the change.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comparison/DifferenceText.h"
#include "comparison/SceneComparison.h"

namespace tharn {
namespace {

THotspot Hotspot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const char* name, const char* verb) {
    THotspot hotspot;
    hotspot.x1 = x1;
    hotspot.y1 = y1;
    hotspot.x2 = x2;
    hotspot.y2 = y2;
    hotspot.name = name;
    hotspot.verb = verb;
    hotspot.feet_x = 10;
    hotspot.feet_y = 20;
    return hotspot;
}

TDEF Hall() {
    TDEF def;
    def.scene = "hall";
    def.artbase = "hall";
    def.frontscale = 100;
    def.backscale = 60;
    def.fronty = 199;
    def.backy = 126;
    def.rails = {{10, 186}, {44, 162}, {84, 140}, {130, 132}};
    def.depths = {126, 150, 175};
    def.hotspots = {Hotspot(232, 36, 284, 125, "door", "open"), Hotspot(36, 26, 116, 100, "window", "look"),
                    Hotspot(140, 40, 196, 80, "picture", "read")};
    return def;
}

struct SceneCase {
    const char* name;
    std::function<void(TDEF&)> edit;
    std::vector<std::string> phrases;
};

class SceneComparisonTest : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneComparisonTest, TellsTheChangeInTheScenesTerms) {
    const TDEF old_scene = Hall();
    TDEF new_scene = Hall();
    GetParam().edit(new_scene);
    const SceneDifference difference = CompareScenes(old_scene, new_scene);
    EXPECT_EQ(ScenePhrases(difference), GetParam().phrases);
    EXPECT_EQ(difference.Empty(), GetParam().phrases.empty());
}

const SceneCase kSceneCases[] = {
    {"Nothing", [](TDEF&) {}, {}},
    {"Fields",
     [](TDEF& d) {
         d.artbase = "hall2";
         d.backy = -1;
     },
     {"artbase \"hall\" -> \"hall2\"", "backy 126 -> -1"}},
    {"Moved", [](TDEF& d) { d.hotspots[0].x1 += 4, d.hotspots[0].x2 += 4, d.hotspots[0].y1 -= 3, d.hotspots[0].y2 -= 3; },
     {"hotspot 1 \"door\": moved by (+4, -3)"}},
    {"Resized", [](TDEF& d) { d.hotspots[1].x2 += 10; }, {"hotspot 2 \"window\": resized by (+10, +0)"}},
    {"MovedAndResized", [](TDEF& d) { d.hotspots[1].x1 -= 2, d.hotspots[1].y2 += 5; },
     {"hotspot 2 \"window\": moved by (-2, +0), resized by (+2, +5)"}},
    {"Keys",
     [](TDEF& d) {
         d.hotspots[2].verb = "look at";
         d.hotspots[2].feet_x = 168;
         d.hotspots[2].sprite = "walker";
     },
     {"hotspot 3 \"picture\": sprite \"\" -> \"walker\", verb \"read\" -> \"look at\", feet_x 10 -> 168"}},
    // A rename at the same place is the same hotspot, renamed.
    {"Renamed", [](TDEF& d) { d.hotspots[1].name = "pane"; }, {"hotspot 2 \"pane\": name \"window\" -> \"pane\""}},
    // One added in front shifts the numbers of the rest, which did not change.
    {"AddedInFront", [](TDEF& d) { d.hotspots.insert(d.hotspots.begin(), Hotspot(1, 2, 3, 4, "bell", "ring")); },
     {"hotspot 1 \"bell\" added at (1, 2)-(3, 4)"}},
    {"AddedInFrontAndOneMoved",
     [](TDEF& d) {
         d.hotspots.insert(d.hotspots.begin(), Hotspot(1, 2, 3, 4, "bell", "ring"));
         d.hotspots[3].y1 += 1, d.hotspots[3].y2 += 1;
     },
     {"hotspot 1 \"bell\" added at (1, 2)-(3, 4)", "hotspot 4 \"picture\" (was 3): moved by (+0, +1)"}},
    {"Removed", [](TDEF& d) { d.hotspots.erase(d.hotspots.begin() + 1); }, {"hotspot 2 \"window\" removed"}},
    // A hotspot taken out and another put in where it was, of another name:
    // one of each side between two that stayed, so the same one, renamed.
    {"ReplacedInPlace", [](TDEF& d) { d.hotspots[1] = Hotspot(5, 6, 7, 8, "mirror", "look"); },
     {"hotspot 2 \"mirror\": moved by (-31, -20), resized by (-78, -72), name \"window\" -> \"mirror\""}},
    {"RailsAndDepths",
     [](TDEF& d) {
         d.rails[1].x += 3;
         d.rails.push_back({200, 132});
         d.depths[2] = 180;
     },
     {"rail point 2 moved by (+3, +0)", "rail point 5 (200, 132) added", "depths (126, 150, 175) -> (126, 150, 180)"}},
    {"RailPointRemoved", [](TDEF& d) { d.rails.erase(d.rails.begin()); }, {"rail point 1 (10, 186) removed"}},
    // Texts are shown as the game shows them: byte 0x01 is an A umlaut; a
    // quote in a text is escaped.
    {"GameTexts", [](TDEF& d) { d.hotspots[0].verb = "\x01" "ffnen \"x\""; },
     {"hotspot 1 \"door\": verb \"open\" -> \"\xC3\x84" "ffnen \\\"x\\\"\""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneComparisonTest, testing::ValuesIn(kSceneCases),
                         [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// Two scenes of many hotspots of all different names: the alignment pairs
// them in order instead of filling a table of every pair.
TEST(SceneComparisonLimitsTest, HugeHotspotListsArePairedInOrder) {
    TDEF old_scene;
    TDEF new_scene;
    for (int i = 0; i < 20000; ++i) {
        old_scene.hotspots.push_back(Hotspot(i, 0, i + 1, 1, ("a" + std::to_string(i)).c_str(), "v"));
        new_scene.hotspots.push_back(Hotspot(i, 0, i + 1, 1, ("b" + std::to_string(i)).c_str(), "v"));
    }
    new_scene.hotspots.pop_back();
    const SceneDifference difference = CompareScenes(old_scene, new_scene);
    ASSERT_EQ(difference.hotspots.size(), 20000u);
    EXPECT_EQ(difference.hotspots.front().old_number, 1u);
    EXPECT_EQ(difference.hotspots.front().new_number, 1u);
    EXPECT_EQ(difference.hotspots.back().change, ListChange::kRemoved);
    EXPECT_EQ(difference.hotspots.back().old_number, 20000u);
}

}  // namespace
}  // namespace tharn
