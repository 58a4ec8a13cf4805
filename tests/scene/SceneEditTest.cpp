// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "SceneTestSupport.h"
#include "scene/SceneEdit.h"

namespace tharn {
namespace {

using test::EmptyWith;
using test::Hotspot;

// Takes the hotspot by value, so a temporary can be named inside an initialiser list.
THotspot Named(THotspot hotspot, const char* name) {
    hotspot.name = name;
    return hotspot;
}

// Built anew on each call, so tests can compare a changed model with an untouched one. The indexes
// in the tests below rely on its sizes: two hotspots, three rail points and two depths.
TDEF Sample() {
    return EmptyWith([](TDEF& def) {
        def.scene = "hall";
        def.artbase = "rm101";
        def.frontscale = 100;
        def.rails = {{1, 2}, {3, 4}, {5, 6}};
        def.depths = {10, 20};
        def.hotspots = {Named(Hotspot(0, 0, 9, 9), "a"), Named(Hotspot(5, 5, 20, 20), "b")};
    });
}

// Each edit, what the model holds after it, and that its inverse brings the
// model back; the inverse of the inverse is the edit again.
struct EditCase {
    // Shown in failure messages only. It holds blanks, which a test name may not, so the tests are
    // named by index.
    const char* what;
    SceneEdit edit;
    // Makes the same change directly on the lists, so the expected model does not depend on
    // ApplyEdit.
    std::function<void(TDEF&)> expected_change;
};

class ApplyEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(ApplyEditTest, ChangesTheModelAndItsInverseUndoesIt) {
    const EditCase& row = GetParam();
    TDEF def = Sample();
    TDEF expected = Sample();
    row.expected_change(expected);

    // ApplyEdit changes def in place and returns the edit that undoes it. That inverse has to
    // carry the replaced or removed data: after HotspotRemoval{0} it must bring hotspot "a" back
    // at index 0.
    const SceneEdit inverse = ApplyEdit(def, row.edit);
    EXPECT_EQ(def, expected) << row.what;
    // The inverse's index refers to the list as it is after the edit, so it must be applied to the
    // changed def and not to a new Sample().
    const SceneEdit again = ApplyEdit(def, inverse);
    EXPECT_EQ(def, Sample()) << row.what;
    EXPECT_EQ(again, row.edit) << row.what;
}

// Insertions are tried inside the list and at an index equal to its size, which appends: 2 for
// hotspots, 3 for rail points.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ApplyEditTest,
    testing::Values(
        EditCase{"replace hotspot", HotspotReplacement{1, Named(Hotspot(1, 2, 3, 4), "c")},
                 [](TDEF& d) { d.hotspots[1] = Named(Hotspot(1, 2, 3, 4), "c"); }},
        EditCase{"insert hotspot in front", HotspotInsertion{0, Hotspot(7, 7, 8, 8)},
                 [](TDEF& d) { d.hotspots.insert(d.hotspots.begin(), Hotspot(7, 7, 8, 8)); }},
        EditCase{"append hotspot", HotspotInsertion{2, Hotspot(7, 7, 8, 8)},
                 [](TDEF& d) { d.hotspots.push_back(Hotspot(7, 7, 8, 8)); }},
        EditCase{"remove first hotspot", HotspotRemoval{0}, [](TDEF& d) { d.hotspots.erase(d.hotspots.begin()); }},
        EditCase{"move rail point", RailPointReplacement{2, {50, 60}}, [](TDEF& d) { d.rails[2] = {50, 60}; }},
        EditCase{"insert rail point", RailPointInsertion{1, {9, 9}},
                 [](TDEF& d) { d.rails.insert(d.rails.begin() + 1, {9, 9}); }},
        EditCase{"append rail point", RailPointInsertion{3, {9, 9}}, [](TDEF& d) { d.rails.push_back({9, 9}); }},
        EditCase{"remove rail point", RailPointRemoval{1}, [](TDEF& d) { d.rails.erase(d.rails.begin() + 1); }},
        EditCase{"set a depth", DepthReplacement{1, -5}, [](TDEF& d) { d.depths[1] = -5; }},
        EditCase{"replace depths", DepthsReplacement{{1, 2, 3}}, [](TDEF& d) { d.depths = {1, 2, 3}; }},
        EditCase{"empty depths", DepthsReplacement{{}}, [](TDEF& d) { d.depths.clear(); }},
        EditCase{"scene fields", SceneFieldsReplacement{{"cellar", "rm102", 1, 2, 3, 4}},
                 [](TDEF& d) {
                     // The four numbers all differ, so two fields swapped in the edit would show.
                     d.scene = "cellar";
                     d.artbase = "rm102";
                     d.frontscale = 1;
                     d.backscale = 2;
                     d.fronty = 3;
                     d.backy = 4;
                 }}),
    [](const testing::TestParamInfo<EditCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ApplyEditTest, AnIndexOutsideItsListThrowsAndChangesNothing) {
    // Each index is the first one not allowed. Replacing and removing stop at the size (2
    // hotspots, 3 rail points, 2 depths), while inserting allows the size itself, so its first bad
    // index is one higher: 3 and 4.
    const SceneEdit outside[] = {HotspotReplacement{2, {}}, HotspotInsertion{3, {}}, HotspotRemoval{2},
                                 RailPointReplacement{3, {}}, RailPointInsertion{4, {}}, RailPointRemoval{3},
                                 DepthReplacement{2, 0}};
    for (const SceneEdit& edit : outside) {
        // A new model for each edit, so a change made before one throw cannot carry over into the
        // next check.
        TDEF def = Sample();
        EXPECT_THROW(ApplyEdit(def, edit), std::out_of_range) << edit.index();
        EXPECT_EQ(def, Sample()) << edit.index();
    }
}

TEST(ApplyEditTest, UndoChainOfSeveralEditsRestoresEachStep) {
    TDEF def = Sample();
    // Holds one entry more than inverses: states[n] is the model before edit n.
    std::vector<TDEF> states{def};
    std::vector<SceneEdit> inverses;
    // Each index counts in the list left by the edit before. Once "a" is removed only "b" remains,
    // so the insertion at 1 appends and the replacement at 0 takes the place of "b".
    for (const SceneEdit& edit : {SceneEdit{HotspotRemoval{0}}, SceneEdit{HotspotInsertion{1, Hotspot(1, 1, 2, 2)}},
                                  SceneEdit{HotspotReplacement{0, Hotspot(3, 3, 4, 4)}}}) {
        inverses.push_back(ApplyEdit(def, edit));
        states.push_back(def);
    }
    // Inverses run from last to first, because each one fits only the model its own edit left
    // behind. The index is unsigned, so it is tested before it is lowered and the body sees 2, 1,
    // 0.
    for (std::size_t step = inverses.size(); step-- > 0;) {
        ApplyEdit(def, inverses[step]);
        EXPECT_EQ(def, states[step]) << step;
    }
}

struct MoveCase {
    THotspot hotspot;
    // Wider than the 32-bit edges, so a distance can exceed their range.
    std::int64_t dx, dy;
    THotspot expected;
};

TEST(MovedHotspotTest, MovesAllEdgesAndStopsAtTheRange) {
    THotspot with_feet = Hotspot(10, 20, 30, 40);
    with_feet.feet_x = 15;
    with_feet.feet_y = 50;
    THotspot moved_with_feet = Hotspot(11, 10, 31, 30);
    moved_with_feet.feet_x = 15;
    moved_with_feet.feet_y = 50;
    // At the limit the shift is shortened for both edges, so the size is kept: edges at INT32_MAX
    // - 10 and INT32_MAX - 5 moved by 100 have room for 5 only, and end at INT32_MAX - 5 and
    // INT32_MAX. Downwards, INT32_MIN + 3 moved by -100 goes just 3.
    const MoveCase cases[] = {
        {Hotspot(10, 20, 30, 40), 5, -7, Hotspot(15, 13, 35, 33)},
        {with_feet, 1, -10, moved_with_feet},  // feet stay
        {Hotspot(INT32_MAX - 10, 0, INT32_MAX - 5, 5), 100, 0, Hotspot(INT32_MAX - 5, 0, INT32_MAX, 5)},
        {Hotspot(0, INT32_MIN + 3, 5, INT32_MIN + 8), 0, -100, Hotspot(0, INT32_MIN, 5, INT32_MIN + 5)},
        {Hotspot(30, 0, 10, 5), -35, 0, Hotspot(-5, 0, -25, 5)},  // a reversed one keeps its order
    };
    for (const MoveCase& row : cases) EXPECT_EQ(MovedHotspot(row.hotspot, row.dx, row.dy), row.expected);
}

struct ResizeCase {
    HotspotHandle handle;
    // The position the handle is dragged to, not a distance.
    std::int32_t x, y;
    THotspot expected;
};

TEST(ResizedHotspotTest, EachHandleMovesItsEdgesAndStaysNormalised) {
    const THotspot start = Hotspot(10, 20, 30, 40);
    // The 99 stands in the coordinate a side handle must ignore: kTop uses only y, kRight only x.
    // kBody resizes nothing. In the first turned-over row kLeft puts x1 at 40, beyond x2 at 30,
    // and the two are swapped to give 30 to 40.
    const ResizeCase cases[] = {
        {HotspotHandle::kTopLeft, 5, 6, Hotspot(5, 6, 30, 40)},
        {HotspotHandle::kTop, 99, 25, Hotspot(10, 25, 30, 40)},
        {HotspotHandle::kTopRight, 35, 15, Hotspot(10, 15, 35, 40)},
        {HotspotHandle::kRight, 50, 99, Hotspot(10, 20, 50, 40)},
        {HotspotHandle::kBottomRight, 31, 41, Hotspot(10, 20, 31, 41)},
        {HotspotHandle::kBottom, 99, 45, Hotspot(10, 20, 30, 45)},
        {HotspotHandle::kBottomLeft, 12, 38, Hotspot(12, 20, 30, 38)},
        {HotspotHandle::kLeft, 0, 99, Hotspot(0, 20, 30, 40)},
        {HotspotHandle::kBody, 0, 0, Hotspot(10, 20, 30, 40)},
        // Across the opposite edge the rectangle turns over.
        {HotspotHandle::kLeft, 40, 0, Hotspot(30, 20, 40, 40)},
        {HotspotHandle::kTopLeft, 35, 50, Hotspot(30, 40, 35, 50)},
        {HotspotHandle::kBottom, 0, 10, Hotspot(10, 10, 30, 20)},
        // Onto the opposite edge: one pixel wide.
        {HotspotHandle::kRight, 10, 0, Hotspot(10, 20, 10, 40)},
    };
    for (const ResizeCase& row : cases)
        EXPECT_EQ(ResizedHotspot(start, row.handle, row.x, row.y), row.expected)
            << static_cast<int>(row.handle) << " to " << row.x << "," << row.y;
}

// A file may hold x1 > x2; the handles name the fields (the top one is y1's),
// so the one edge moves and the result comes out normalised.
TEST(ResizedHotspotTest, NormalisesAReversedHotspotFromTheFile) {
    // kTop sets y1 from 40 to 45, giving (30, 45, 10, 20); putting both pairs in order then gives
    // (10, 20, 30, 45).
    EXPECT_EQ(ResizedHotspot(Hotspot(30, 40, 10, 20), HotspotHandle::kTop, 0, 45), Hotspot(10, 20, 30, 45));
    // kBottomRight sets x2 and y2, although in this reversed hotspot they are the left and upper
    // edges: (30, 40, 12, 25) becomes (12, 25, 30, 40).
    EXPECT_EQ(ResizedHotspot(Hotspot(30, 40, 10, 20), HotspotHandle::kBottomRight, 12, 25), Hotspot(12, 25, 30, 40));
}

TEST(HotspotEditTest, FeetAndNewHotspot) {
    THotspot feet = HotspotWithFeet(Hotspot(1, 2, 3, 4), 7, 8);
    EXPECT_EQ(feet.feet_x, 7);
    EXPECT_EQ(feet.feet_y, 8);
    // The edges belong to the hotspot, so a width of 32 from x 10 ends at 10 + 32 - 1 = 41, and a
    // height of 16 from y 20 at 35.
    EXPECT_EQ(HotspotAt(10, 20, 32, 16), Hotspot(10, 20, 41, 35));
    // The right edge stops at INT32_MAX instead of overflowing, and a height of 0 still gives one
    // row, with y2 equal to y1.
    EXPECT_EQ(HotspotAt(INT32_MAX - 1, 0, 32, 0), Hotspot(INT32_MAX - 1, 0, INT32_MAX, 0));
}

}  // namespace
}  // namespace tharn
