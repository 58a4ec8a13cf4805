// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"

namespace tharn {
namespace {

using test::EmptyWith;
using test::Hotspot;

// Writes def as the viewer saves it (each line ended by line_end) and parses
// the text again into a fresh model.
test::ParseOutcome WriteAndParse(const TDEF& def, std::string_view line_end = "\r\n") {
    // ExportDEF gives the lines without their ends, so one export can be joined with either
    // line_end.
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    return test::ParseText(test::JoinLines(lines, line_end), TDEF{});
}

// A model such as a file can give, with every field used and values of
// every sign and length.
TDEF FullScene() {
    return EmptyWith([](TDEF& d) {
        d.scene = "rm101_b";
        d.artbase = "rm101\\pic";
        d.frontscale = 100;
        d.backscale = -1;
        d.fronty = 0;
        d.backy = INT32_MIN;
        // x runs from -200 to 412 (36 * 17 - 200) and y counts down from INT32_MAX, so both signs
        // and the upper limit are written.
        for (std::int32_t index = 0; index < 37; ++index) d.rails.push_back({index * 17 - 200, INT32_MAX - index});
        d.depths = {0, -5, 160, INT32_MAX};
        for (std::int32_t index = 0; index < 6; ++index) {
            THotspot hotspot = Hotspot(index, -index, index * 1000, 7);
            if (index % 2 == 0) hotspot.sprite = "spr" + std::to_string(index);
            // A quoted string may hold any byte but the quote, so the name carries a control byte,
            // a line break and the format's own punctuation. Hotspot 3 goes without a name.
            if (index != 3) hotspot.name = "T\x01r\r\nmit \xC4 {x}, (y): 1";
            hotspot.verb = index == 1 ? "" : "open";
            hotspot.prep = "with";
            // Hotspots 0 and 3 have no feet. Hotspot 2 has feet_x 20 with feet_y -1, a half-set
            // pair that must survive; the opposite half is the subject of LoneFeetYIsLost.
            if (index % 3 != 0) {
                hotspot.feet_x = index * 10;
                hotspot.feet_y = index == 2 ? -1 : 150;
            }
            hotspot.syntax = index - 1;
            hotspot.facing = index % 4;
            hotspot.cursor = index == 5 ? -1 : 2;
            d.hotspots.push_back(hotspot);
        }
    });
}

TEST(DEFRoundTripTest, FullSceneComesBackEqual) {
    // The name's own "\r\n" must come back unchanged under both line ends.
    for (std::string_view line_end : {"\r\n", "\n"}) {
        test::ParseOutcome outcome = WriteAndParse(FullScene(), line_end);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_TRUE(outcome.lines.empty());
        EXPECT_EQ(outcome.model, FullScene());
    }
}

TEST(DEFRoundTripTest, EmptyStateComesBackWithTheNextWordAsScene) {
    test::ParseOutcome outcome = WriteAndParse(EmptyWith());
    EXPECT_EQ(outcome.code, 0);
    // Nothing stands after "scene:" when the name is empty, so the parser takes the next word,
    // "artbase", as the name. The other fields keep their empty values.
    EXPECT_EQ(outcome.model, EmptyWith([](TDEF& d) { d.scene = "artbase"; }));
}

TEST(DEFRoundTripTest, InitialValueComesBackWithZeros) {
    test::ParseOutcome outcome = WriteAndParse(TDEF{});
    EXPECT_EQ(outcome.code, 0);
    // Built from TDEF{} and not from EmptyWith, so the four numbers must return as 0, not as the
    // -1 of the empty state.
    TDEF expected;
    expected.scene = "artbase";
    EXPECT_EQ(outcome.model, expected);
}

TEST(DEFRoundTripTest, LoneFeetYIsLost) {
    THotspot hotspot = Hotspot(1, 2, 3, 4);
    hotspot.feet_y = 150;
    TDEF def = EmptyWith([&](TDEF& d) {
        d.scene = "room";
        d.hotspots = {hotspot};
    });
    test::ParseOutcome outcome = WriteAndParse(def);
    EXPECT_EQ(outcome.code, 0);
    // def has already been written, so it can now be turned into the expected model.
    def.hotspots[0].feet_y = -1;
    EXPECT_EQ(outcome.model, def);
}

TEST(DEFRoundTripTest, SampleSceneSurvivesParseWriteParse) {
    TDEF first;
    ASSERT_EQ(ParseDEF(THARN_SOURCE_DIR "/samples/hall.def", first), 0);
    EXPECT_EQ(first.scene, "hall");
    EXPECT_EQ(first.rails.size(), 8u);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(first.hotspots.size(), 8u);
    EXPECT_EQ(first.hotspots[0].name, "door");
    test::ParseOutcome outcome = WriteAndParse(first);
    EXPECT_EQ(outcome.code, 0);
    // The models are compared, not the texts, so the sample's own layout need not match what
    // ExportDEF writes.
    EXPECT_EQ(outcome.model, first);
}

}  // namespace
}  // namespace tharn
