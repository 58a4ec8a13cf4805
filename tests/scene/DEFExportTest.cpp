// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/DEFExport.h"

namespace tharn {
namespace {

using Lines = std::vector<std::string>;
using test::EmptyWith;
using test::Hotspot;

Lines Export(const TDEF& def) {
    Lines lines;
    ExportDEF(def, lines);
    return lines;
}

// Empty rails and hotspots leave out their blocks altogether, while scene, artbase and depths are
// written even when empty.
TEST(ExportDEFTest, EmptyState) {
    EXPECT_EQ(Export(EmptyWith()), (Lines{
                                       "scenefile v5_00",
                                       "",
                                       "scene: ",
                                       "",
                                       "artbase: \"\"",
                                       "",
                                       "frontscale: -1  backscale: -1",
                                       "fronty: -1  backy: -1",
                                       "",
                                       "depths ()",
                                       "",
                                   }));
}

// A value-initialised TDEF holds zeros and not the -1 of an unset scale, and the export writes
// what it finds.
TEST(ExportDEFTest, InitialValueWritesZeros) {
    Lines lines = Export(TDEF{});
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6], "frontscale: 0  backscale: 0");
    EXPECT_EQ(lines[7], "fronty: 0  backy: 0");
}

TEST(ExportDEFTest, EveryPartInOrder) {
    TDEF def = EmptyWith([](TDEF& d) {
        d.scene = "hall";
        d.artbase = "hall";
        d.frontscale = 100;
        d.backscale = -60;
        d.fronty = 190;
        d.backy = 120;
        // Two points fill one line, so seven lines with a lone tab follow to bring the block to
        // eight.
        d.rails = {{20, 180}, {150, -170}};
        d.depths = {0, -120, 160};
        THotspot full = Hotspot(10, 20, 60, 90);
        full.sprite = "spr";
        full.name = "door";
        full.verb = "open";
        full.prep = "with";
        full.feet_x = 35;
        full.feet_y = 150;
        full.syntax = 1;
        full.facing = 0;
        full.cursor = 2;
        // The second hotspot has edges only, which shows what is left out (sprite, feet) and what
        // is written even when unset (the other texts and numbers).
        d.hotspots = {full, Hotspot(-1, 2, 3, 4)};
    });
    EXPECT_EQ(Export(def), (Lines{
                               "scenefile v5_00",
                               "",
                               "scene: hall",
                               "",
                               "artbase: \"hall\"",
                               "",
                               "frontscale: 100  backscale: -60",
                               "fronty: 190  backy: 120",
                               "",
                               "rails {",
                               "\t(20, 180) (150, -170) ",
                               "\t", "\t", "\t", "\t", "\t", "\t", "\t",
                               "}",
                               "",
                               "depths (0, -120, 160)",
                               "",
                               "hotspots {",
                               "\t{ 10, 20, 60, 90, sprite: \"spr\", name: \"door\", verb: \"open\", prep: \"with\",",
                               "\t  feet_x: 35, feet_y: 150, syntax: 1, facing: 0, cursor: 2 }",
                               // No sprite part, and without feet the line begins with a blank.
                               "\t{ -1, 2, 3, 4, name: \"\", verb: \"\", prep: \"\",",
                               " syntax: -1, facing: -1, cursor: -1 }",
                               "}",
                           }));
}

TEST(ExportDEFTest, FivePointsAsTheLayoutShowsThem) {
    TDEF def = EmptyWith([](TDEF& d) { d.rails = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}; });
    Lines lines = Export(def);
    // Takes the 11 lines from "rails {" to the blank after "}": 1 opening, 2 of points, 6 fillers,
    // 1 closing and 1 blank.
    Lines block(lines.begin() + 9, lines.begin() + 20);
    EXPECT_EQ(block, (Lines{"rails {", "\t(1, 2) (3, 4) (5, 6) (7, 8) ", "\t(9, 10) ", "\t", "\t", "\t", "\t", "\t",
                            "\t", "}", ""}));
    EXPECT_EQ(lines[20], "depths ()");
}

// With four points a line, point_lines is points / 4 rounded up, and filler_lines is what is
// missing from eight, or 0. So 5 points give 2 and 6, and 33 points give 9 and 0. points must be
// at least 1, since an empty list writes no block.
struct RailCase {
    std::size_t points;
    std::size_t point_lines;
    std::size_t filler_lines;
};

class ExportRailsTest : public testing::TestWithParam<RailCase> {};

TEST_P(ExportRailsTest, FourPointsALineAndAtLeastEightLines) {
    const RailCase& rail_case = GetParam();
    TDEF def = EmptyWith();
    // Point number i is (i, -i), so each point differs and a lost, repeated or misplaced one shows
    // in the joined text.
    for (std::size_t index = 0; index < rail_case.points; ++index)
        def.rails.push_back({static_cast<std::int32_t>(index), -static_cast<std::int32_t>(index)});
    Lines lines = Export(def);
    ASSERT_EQ(lines[9], "rails {");
    std::size_t close = 10 + rail_case.point_lines + rail_case.filler_lines;
    // Keeps the indexing below inside the list if the export is shorter than expected.
    ASSERT_LT(close + 1, lines.size());
    EXPECT_EQ(lines[close], "}");
    EXPECT_EQ(lines[close + 1], "");
    std::string expected_points;
    std::string written_points;
    for (std::size_t index = 0; index < rail_case.points; ++index)
        expected_points += "(" + std::to_string(index) + ", " + std::to_string(-static_cast<long>(index)) + ") ";
    for (std::size_t line = 10; line < 10 + rail_case.point_lines; ++line) {
        ASSERT_EQ(lines[line][0], '\t');
        std::size_t on_line = 0;
        for (char c : lines[line]) on_line += c == '(';
        // Full lines hold 4 points; the last holds (points - 1) % 4 + 1, which gives 1 for 5
        // points and 4 for 32, where a plain points % 4 would give 0.
        std::size_t expected_on_line = line + 1 < 10 + rail_case.point_lines ? 4 : (rail_case.points - 1) % 4 + 1;
        EXPECT_EQ(on_line, expected_on_line) << "line " << line;
        // Drops the leading tab; each point ends in a blank, so the lines join into one unbroken
        // run of points.
        written_points += lines[line].substr(1);
    }
    EXPECT_EQ(written_points, expected_points);
    for (std::size_t line = 10 + rail_case.point_lines; line < close; ++line) EXPECT_EQ(lines[line], "\t");
}

// The counts sit on the edges: a full line and one more (4, 5), then a full block and one more
// (32, 33).
INSTANTIATE_TEST_SUITE_P(Counts, ExportRailsTest,
                         testing::Values(RailCase{1, 1, 7}, RailCase{4, 1, 7}, RailCase{5, 2, 6}, RailCase{32, 8, 0},
                                         RailCase{33, 9, 0}, RailCase{40, 10, 0}),
                         [](const auto& info) { return std::to_string(info.param.points) + "Points"; });

TEST(ExportDEFTest, LoneFeetYIsNotWritten) {
    THotspot hotspot = Hotspot(1, 2, 3, 4);
    // feet_x alone decides whether the feet are written; it is still -1 here, so the 150 is
    // dropped.
    hotspot.feet_y = 150;
    hotspot.cursor = 9;
    Lines lines = Export(EmptyWith([&](TDEF& d) { d.hotspots = {hotspot}; }));
    // The last line is the "}" of the block, so the one before it is the second half of the only
    // hotspot.
    EXPECT_EQ(lines[lines.size() - 2], " syntax: -1, facing: -1, cursor: 9 }");
}

TEST(ExportDEFTest, FeetXWithoutFeetYWritesBoth) {
    THotspot hotspot = Hotspot(1, 2, 3, 4);
    // 0 counts as set, because only -1 stands for an unset value.
    hotspot.feet_x = 0;
    Lines lines = Export(EmptyWith([&](TDEF& d) { d.hotspots = {hotspot}; }));
    EXPECT_EQ(lines[lines.size() - 2], "\t  feet_x: 0, feet_y: -1, syntax: -1, facing: -1, cursor: -1 }");
}

TEST(ExportDEFTest, TextsAreWrittenWithoutEscaping) {
    TDEF def = EmptyWith([](TDEF& d) {
        d.scene = "a b";
        d.artbase = "rm\\1\r\n01";
        THotspot hotspot = Hotspot(1, 2, 3, 4);
        hotspot.name = "T\x01r \"q\"";
        d.hotspots = {hotspot};
    });
    Lines lines = Export(def);
    EXPECT_EQ(lines[2], "scene: a b");
    // The line break inside the text does not split the entry: it stays one element of the list.
    EXPECT_EQ(lines[4], "artbase: \"rm\\1\r\n01\"");
    EXPECT_EQ(lines[12], "\t{ 1, 2, 3, 4, name: \"T\x01r \"q\"\", verb: \"\", prep: \"\",");
}

TEST(ExportDEFTest, ListIsEmptiedFirst) {
    Lines lines{"left over"};
    // Fills the list with a different scene first, so leftovers from either source would show in
    // the final comparison.
    ExportDEF(EmptyWith([](TDEF& d) { d.depths = {1}; }), lines);
    ExportDEF(EmptyWith(), lines);
    EXPECT_EQ(lines, Export(EmptyWith()));
}

}  // namespace
}  // namespace tharn
