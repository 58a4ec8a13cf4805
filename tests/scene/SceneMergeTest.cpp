// SPDX-License-Identifier: MIT
// The three-way merge of scenes: each row changes a base scene in two
// versions and gives the merged scene it expects, or the places that
// conflict. Every merged scene must also write and read back as itself.
#include <gtest/gtest.h>

#include <functional>

#include "SceneTestSupport.h"
#include "common/MemoryInput.h"
#include "scene/DEFExport.h"
#include "scene/SceneMerge.h"

namespace tharn {
namespace {

using test::EmptyWith;

// Drives the three-way scene merge from a table of small edits and compares each outcome with a
// scene built by hand. The edits are functions applied to fresh copies of one four-hotspot base,
// so no row can disturb another, and the expected scene is that base with its own edits applied.
// The parameterised test compares conflict places first, and the merged scene only when no
// conflict is expected; that scene then goes through the writer and the parser. The remaining
// tests cover merging a version with itself or the base, the values a conflict carries, the change
// descriptions and a list of 20000 hotspots.
THotspot Spot(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const char* name) {
    THotspot hotspot = test::Hotspot(x1, y1, x2, y2);
    hotspot.name = name;
    hotspot.verb = "look";
    hotspot.feet_x = x1;
    hotspot.feet_y = y2;
    return hotspot;
}

// Edits address these hotspots by zero-based index while the merge's messages count from one, so
// hotspots[1] is reported as hotspot 2 "window". Names, order and values such as frontscale 100
// and the verb "look" reappear in the expected strings below, so a change here has to be carried
// over there.
TDEF Base() {
    return EmptyWith([](TDEF& def) {
        def.scene = "hall";
        def.artbase = "hall";
        def.frontscale = 100;
        def.backscale = 60;
        def.fronty = 199;
        def.backy = 126;
        def.rails = {{10, 186}, {44, 162}, {84, 140}};
        def.depths = {126, 150};
        def.hotspots = {Spot(232, 36, 284, 125, "door"), Spot(36, 26, 116, 100, "window"),
                        Spot(140, 40, 196, 80, "picture"), Spot(100, 134, 190, 178, "table")};
    });
}

using Change = std::function<void(TDEF&)>;

// Shifts both edges of an axis by the same amount, so the size stays: the door moved by (10, 0)
// goes from x 232..284 to 242..294. The feet point is left where it was, which keeps the edit to
// the rectangle, the one place named when both versions move the door.
void Move(THotspot& hotspot, std::int32_t dx, std::int32_t dy) {
    hotspot.x1 += dx;
    hotspot.x2 += dx;
    hotspot.y1 += dy;
    hotspot.y2 += dy;
}

// An empty conflicts list means the merge must succeed and match expected. A filled one means that
// only the places are compared, so expected may stay empty.
struct MergeCase {
    const char* what;
    Change first;
    Change second;
    Change expected;                  // applied to the base; unused when conflicts are expected
    std::vector<std::string> conflicts;  // the places, in order
    // Index of the version that wins a clash, 0 for first and 1 for second. With "push" against
    // "kick" and a value of 1, the merged verb is "kick" and no conflict is reported.
    std::optional<std::size_t> prefer = std::nullopt;
};

// The row's words, for gtest's list of the cases.
void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.what; }

// The scene written by the scene writer reads back as the same model, with
// no diagnostic: what "checks clean" means for a merged scene.
void ExpectReadsBackAsItself(const TDEF& def) {
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    // DEFFileText adds the line ends, so the parser gets the bytes a saved file would hold without
    // a file being written.
    const std::string text = DEFFileText(lines);
    MemoryInput input("merged.def", std::vector<std::uint8_t>(text.begin(), text.end()));
    TDEF read;
    std::vector<std::string> diagnostics;
    EXPECT_EQ(ParseDEF(input, read, [&](std::string_view line) { diagnostics.emplace_back(line); }), 0);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    EXPECT_EQ(read, def);
}

// Calling an empty std::function throws, hence the test before the call; an empty Change gives the
// plain base.
TDEF Changed(const Change& change) {
    TDEF def = Base();
    if (change) change(def);
    return def;
}

class SceneMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(SceneMergeTest, GivesTheExpectedSceneOrConflicts) {
    const MergeCase& row = GetParam();
    const std::vector<TDEF> versions = {Changed(row.first), Changed(row.second)};
    const SceneMergeResult result = MergeScenes(Base(), versions, row.prefer);
    std::vector<std::string> places;
    for (const SceneConflict& conflict : result.conflicts) places.push_back(conflict.place);
    EXPECT_EQ(places, row.conflicts) << row.what;
    // A row that expects conflicts ends here. Its expected Change is empty, and going on would
    // demand that the merge equal the untouched base.
    if (!row.conflicts.empty()) return;
    EXPECT_EQ(result.merged, Changed(row.expected)) << row.what;
    ExpectReadsBackAsItself(result.merged);
}

// Rows that omit the last member merge with no preferred version. The tests are named case0, case1
// and so on because gtest allows only letters, digits and underscores there, while the row texts
// hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneMergeTest,
    testing::Values(
        MergeCase{"disjoint hotspots", [](TDEF& d) { Move(d.hotspots[0], 10, 0); },
                  [](TDEF& d) { d.hotspots[1].verb = "peer"; },
                  [](TDEF& d) {
                      Move(d.hotspots[0], 10, 0);
                      d.hotspots[1].verb = "peer";
                  },
                  {}},
        MergeCase{"one hotspot moved by one, renamed by the other", [](TDEF& d) { Move(d.hotspots[1], 0, 5); },
                  [](TDEF& d) { d.hotspots[1].name = "pane"; },
                  [](TDEF& d) {
                      // Both edits hit the same hotspot but different parts of it, so the merge
                      // has to work on the parts and not take one version's hotspot whole.
                      Move(d.hotspots[1], 0, 5);
                      d.hotspots[1].name = "pane";
                  },
                  {}},
        MergeCase{"renamed and moved by one, its verb changed by the other",
                  [](TDEF& d) {
                      // Neither name nor rectangle matches the base any more, yet this hotspot
                      // must still be paired with the base's picture. Taken as a removal plus an
                      // addition, it would leave the other version's verb change without a
                      // counterpart.
                      Move(d.hotspots[2], 3, 3);
                      d.hotspots[2].name = "portrait";
                  },
                  [](TDEF& d) { d.hotspots[2].verb = "admire"; },
                  [](TDEF& d) {
                      Move(d.hotspots[2], 3, 3);
                      d.hotspots[2].name = "portrait";
                      d.hotspots[2].verb = "admire";
                  },
                  {}},
        MergeCase{"a hotspot added by both at the same index: both kept, in order",
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 1, Spot(1, 1, 5, 5, "clock")); },
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 1, Spot(7, 7, 9, 9, "cat")); },
                  [](TDEF& d) {
                      // Each insertion at index 1 pushes the previous one back, so the cat goes in
                      // first to end up second: door, clock, cat, window. The first version's
                      // addition thus precedes the second's.
                      d.hotspots.insert(d.hotspots.begin() + 1, Spot(7, 7, 9, 9, "cat"));
                      d.hotspots.insert(d.hotspots.begin() + 1, Spot(1, 1, 5, 5, "clock"));
                  },
                  {}},
        MergeCase{"the same hotspot added by both is added once",
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 2, Spot(1, 1, 5, 5, "clock")); },
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 2, Spot(1, 1, 5, 5, "clock")); },
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 2, Spot(1, 1, 5, 5, "clock")); }, {}},
        MergeCase{"an insertion in front does not hide a change behind it",
                  [](TDEF& d) { d.hotspots.insert(d.hotspots.begin(), Spot(1, 1, 5, 5, "clock")); },
                  [](TDEF& d) { Move(d.hotspots[3], -4, 0); },
                  [](TDEF& d) {
                      // The move must come before the insertion. Index 3 is the table only while
                      // the list is as in the base; with the clock in front it would be the
                      // picture.
                      Move(d.hotspots[3], -4, 0);
                      d.hotspots.insert(d.hotspots.begin(), Spot(1, 1, 5, 5, "clock"));
                  },
                  {}},
        MergeCase{"a removed hotspot changed by the other is a conflict",
                  [](TDEF& d) { d.hotspots.erase(d.hotspots.begin() + 1); },
                  [](TDEF& d) { d.hotspots[1].verb = "open"; }, {}, {"hotspot 2 \"window\""}},
        MergeCase{"removed by one, changed by the other, the remover preferred",
                  [](TDEF& d) { d.hotspots.erase(d.hotspots.begin() + 1); },
                  [](TDEF& d) { d.hotspots[1].verb = "open"; },
                  [](TDEF& d) { d.hotspots.erase(d.hotspots.begin() + 1); }, {}, 0},
        MergeCase{"removed by one, left alone by the other", [](TDEF& d) { d.hotspots.pop_back(); },
                  [](TDEF& d) { d.hotspots[0].cursor = 3; },
                  [](TDEF& d) {
                      // The second version left the table as it was in the base, so its removal
                      // stands without a conflict, unlike the removed window above whose verb the
                      // other version changed.
                      d.hotspots.pop_back();
                      d.hotspots[0].cursor = 3;
                  },
                  {}},
        MergeCase{"one key set to two values", [](TDEF& d) { d.hotspots[0].verb = "push"; },
                  [](TDEF& d) { d.hotspots[0].verb = "kick"; }, {}, {"hotspot 1 \"door\": verb"}},
        MergeCase{"one key set to two values, the second preferred", [](TDEF& d) { d.hotspots[0].verb = "push"; },
                  [](TDEF& d) { d.hotspots[0].verb = "kick"; }, [](TDEF& d) { d.hotspots[0].verb = "kick"; }, {}, 1},
        MergeCase{"moved differently by both", [](TDEF& d) { Move(d.hotspots[0], 1, 0); },
                  [](TDEF& d) { Move(d.hotspots[0], 0, 1); }, {}, {"hotspot 1 \"door\": rectangle"}},
        MergeCase{"rails by one, depths by the other", [](TDEF& d) { d.rails.push_back({130, 132}); },
                  [](TDEF& d) { d.depths = {126, 150, 175}; },
                  [](TDEF& d) {
                      // Rails and depths merge independently, but each list is one place: the next
                      // row expects a conflict although one version drops the last rail point and
                      // the other alters the first.
                      d.rails.push_back({130, 132});
                      d.depths = {126, 150, 175};
                  },
                  {}},
        MergeCase{"rails changed by both", [](TDEF& d) { d.rails.pop_back(); },
                  [](TDEF& d) { d.rails[0] = {0, 0}; }, {}, {"rails"}},
        MergeCase{"depths set alike by both", [](TDEF& d) { d.depths.clear(); }, [](TDEF& d) { d.depths.clear(); },
                  [](TDEF& d) { d.depths.clear(); }, {}},
        MergeCase{"scene fields, one each", [](TDEF& d) { d.frontscale = 90; },
                  [](TDEF& d) {
                      d.artbase = "hall2";
                      d.backy = 120;
                  },
                  [](TDEF& d) {
                      d.frontscale = 90;
                      d.artbase = "hall2";
                      d.backy = 120;
                  },
                  {}},
        MergeCase{"one scene field set to two values", [](TDEF& d) { d.scene = "hall_a"; },
                  [](TDEF& d) { d.scene = "hall_b"; }, {}, {"scene"}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return "case" + std::to_string(info.index); });

// A mod merged with itself, and with the base, gives the mod: for every
// version the table makes.
TEST(SceneMergeWithItself, GivesTheVersion) {
    const std::vector<Change> changes = {
        [](TDEF& d) { Move(d.hotspots[0], 10, 0); },
        [](TDEF& d) { d.hotspots.insert(d.hotspots.begin() + 1, Spot(1, 1, 5, 5, "clock")); },
        [](TDEF& d) { d.hotspots.erase(d.hotspots.begin()); },
        [](TDEF& d) {
            d.rails.clear();
            d.hotspots[3].name = "desk";
            d.hotspots.push_back(Spot(0, 0, 1, 1, ""));
        },
    };
    for (const Change& change : changes) {
        const TDEF version = Changed(change);
        const std::vector<TDEF> twice = {version, version};
        // Equal edits on both sides must not count as a clash, even for an insertion or a removal,
        // and must be applied once.
        const SceneMergeResult itself = MergeScenes(Base(), twice);
        EXPECT_TRUE(itself.conflicts.empty());
        EXPECT_EQ(itself.merged, version);
        const std::vector<TDEF> with_base = {version, Base()};
        EXPECT_EQ(MergeScenes(Base(), with_base).merged, version);
    }
}

// A conflict says what each version makes of the place, so that check can
// show it.
TEST(SceneMergeConflict, NamesEachVersionsValue) {
    const std::vector<TDEF> versions = {Changed([](TDEF& d) { d.hotspots[0].verb = "push"; }),
                                        Changed([](TDEF& d) { d.hotspots[0].verb = "kick"; })};
    const SceneMergeResult result = MergeScenes(Base(), versions);
    // An assertion and not an expectation, because the lines below index into the list and would
    // read past its end if it were empty. The same holds for the check of the sides.
    ASSERT_EQ(result.conflicts.size(), 1u);
    EXPECT_EQ(result.conflicts[0].base, "\"look\"");
    ASSERT_EQ(result.conflicts[0].sides.size(), 2u);
    // The side is the position in the versions passed to MergeScenes, so 0 is the one that set
    // "push".
    EXPECT_EQ(result.conflicts[0].sides[0].side, 0u);
    EXPECT_EQ(result.conflicts[0].sides[0].value, "\"push\"");
    EXPECT_EQ(result.conflicts[0].sides[1].value, "\"kick\"");
}

TEST(SceneChangeDescription, SaysWhatAVersionChanges) {
    const TDEF version = Changed([](TDEF& d) {
        d.frontscale = 90;
        Move(d.hotspots[0], 10, 0);
        d.hotspots[1].verb = "peer";
        d.hotspots.erase(d.hotspots.begin() + 2);
        d.hotspots.push_back(Spot(1, 1, 5, 5, "clock"));
    });
    // Scene fields come first, then the hotspots. A removed hotspot is numbered by its place in
    // the base and an added one by its place in the version: the picture was third, and after its
    // removal the clock follows door, window and table as number 4, although the base's number 4
    // is the table.
    EXPECT_EQ(DescribeSceneChanges(Base(), version),
              (std::vector<std::string>{"frontscale: 100 -> 90", "hotspot 1 \"door\": moved by (+10, +0)",
                                        "hotspot 2 \"window\": verb \"look\" -> \"peer\"",
                                        "hotspot 3 \"picture\" removed", "hotspot 4 \"clock\" added"}));
    EXPECT_TRUE(DescribeSceneChanges(Base(), Base()).empty());
}

// A long list with one change in the middle is aligned without the table
// over all of it, and with thousands changed it still gives an answer.
TEST(SceneMergeLongLists, StayFast) {
    TDEF base = Base();
    base.hotspots.clear();
    // The temporary string behind c_str() lives until the end of the whole statement, so the
    // pointer stays valid while Spot reads it.
    for (int i = 0; i < 20000; ++i) base.hotspots.push_back(Spot(i, 0, i + 1, 1, ("h" + std::to_string(i)).c_str()));
    TDEF first = base, second = base;
    first.hotspots[10000].verb = "open";
    // No hotspot of this version equals its base counterpart, so trimming equal ends cannot
    // shorten the list; a full 20000 by 20000 table would have 400 million cells.
    for (THotspot& hotspot : second.hotspots) hotspot.name += "x";  // every one renamed
    const std::vector<TDEF> versions = {first, second};
    const SceneMergeResult result = MergeScenes(base, versions);
    EXPECT_TRUE(result.conflicts.empty());
    // Nothing was inserted or removed, so the index still names the same hotspot, which must carry
    // the verb of one version and the name of the other.
    EXPECT_EQ(result.merged.hotspots[10000].verb, "open");
    EXPECT_EQ(result.merged.hotspots[10000].name, "h10000x");
}

}  // namespace
}  // namespace tharn
