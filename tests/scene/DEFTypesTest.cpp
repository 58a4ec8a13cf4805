// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/DEFTypes.h"

namespace tharn {
namespace {

// The other tests build their expected models on MakeEmpty; here it is held
// to the fields one by one.
TEST(DEFTypesTest, EmptyStateReplacesEveryField) {
    TDEF def = test::PreviousScene();
    def.backscale = 3;
    def.fronty = 4;
    def.backy = 0;
    MakeEmpty(def);
    EXPECT_EQ(def.scene, "");
    EXPECT_EQ(def.artbase, "");
    EXPECT_EQ(def.frontscale, -1);
    EXPECT_EQ(def.backscale, -1);
    EXPECT_EQ(def.fronty, -1);
    EXPECT_EQ(def.backy, -1);
    EXPECT_TRUE(def.rails.empty());
    EXPECT_TRUE(def.depths.empty());
    EXPECT_TRUE(def.hotspots.empty());
}

TEST(DEFTypesTest, InitialValueAndNewHotspot) {
    TDEF initial;
    EXPECT_EQ(initial.frontscale, 0);
    EXPECT_EQ(initial.backscale, 0);
    EXPECT_EQ(initial.fronty, 0);
    EXPECT_EQ(initial.backy, 0);
    THotspot hotspot = NewHotspot();
    for (std::int32_t key : {hotspot.feet_x, hotspot.feet_y, hotspot.syntax, hotspot.facing, hotspot.cursor})
        EXPECT_EQ(key, -1);
    EXPECT_TRUE(hotspot.sprite.empty() && hotspot.name.empty() && hotspot.verb.empty() && hotspot.prep.empty());
}

}  // namespace
}  // namespace tharn
