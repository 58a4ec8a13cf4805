// SPDX-License-Identifier: MIT
// The editor's Qt-free decisions: what a press grabs, what a drag makes of
// it, the arrow keys' moves, the status text and the property sheets.
#include <gtest/gtest.h>

#include <climits>

#include "support/SceneFixtures.h"
#include "viewer/EditGesture.h"
#include "viewer/PropertySheet.h"

namespace tharn {
namespace {

// Hotspot 1 lies wholly inside hotspot 0, so a press at (30, 30) hits both and shows which one
// wins. The feet at (50, 150) and the rail points stand outside both rectangles, so a grab near
// them cannot be taken for a hotspot's body.
TDEF Scene() {
    TDEF def;
    def.rails = {{100, 100}, {150, 100}};
    def.hotspots = {test::HotspotRectangle(0, 0, 60, 60), test::HotspotRectangle(20, 20, 40, 40)};
    def.hotspots[0].feet_x = 50;
    def.hotspots[0].feet_y = 150;
    return def;
}

using Kind = EditGrab::Kind;
const SceneSelection kNone{};
const SceneSelection kFirst{SceneSelection::Kind::kHotspot, 0};
const SceneSelection kSecond{SceneSelection::Kind::kHotspot, 1};

// One press and the grab it must give. The two flags of `scope` stand for rail points and feet
// being drawn, in that order; `what` only labels a failure.
struct GrabCase {
    const char* what;
    SceneSelection selection;
    GrabScope scope;
    std::int32_t x, y;
    EditGrab expected;
};

TEST(GrabAtTest, HandlesRailsFeetBodiesInThatOrder) {
    // At (30, 30) the later hotspot wins unless the lower one is selected; then the selection
    // keeps the press, and the grab's last member is true. Handles count for the selection alone
    // and reach a little past the edge: (41, 19) lies outside hotspot 1 and on the body of hotspot
    // 0, yet it takes the corner at (40, 20). The selection's feet can be grabbed even with both
    // scope flags false.
    const GrabCase cases[] = {
        {"top hotspot", kNone, {}, 30, 30, {Kind::kHotspot, 1, HotspotHandle::kBody, false}},
        {"selected body", kFirst, {}, 30, 30, {Kind::kHotspot, 0, HotspotHandle::kBody, true}},
        {"handle of the selection", kFirst, {}, 60, 30, {Kind::kHotspot, 0, HotspotHandle::kRight, false}},
        {"corner of the selection", kSecond, {}, 41, 19, {Kind::kHotspot, 1, HotspotHandle::kTopRight, false}},
        {"handle of another is body", kNone, {}, 60, 30, {Kind::kHotspot, 0, HotspotHandle::kBody, false}},
        {"rail point when drawn", kNone, {true, false}, 101, 99, {Kind::kRailPoint, 0, HotspotHandle::kBody, false}},
        {"rail point not drawn", kNone, {false, false}, 101, 99, {}},
        {"feet when drawn", kNone, {false, true}, 52, 148, {Kind::kFeet, 0, HotspotHandle::kBody, false}},
        {"feet of the selection", kFirst, {}, 52, 148, {Kind::kFeet, 0, HotspotHandle::kBody, false}},
        {"feet of another not drawn", kSecond, {}, 52, 148, {}},
        {"nothing", kNone, {true, true}, 300, 300, {}},
    };
    const TDEF def = Scene();
    for (const GrabCase& row : cases) EXPECT_EQ(GrabAt(def, row.selection, row.scope, row.x, row.y), row.expected) << row.what;
}

TEST(EditDragTest, EachGrabGivesItsEdit) {
    TDEF def = Scene();
    // A drag is built from the scene, the grab and the press point. EditTo then gives a whole
    // replacement for the pointer's current place, measured from the press and not from the
    // previous call.
    EditDrag body(def, {Kind::kHotspot, 1, HotspotHandle::kBody, false}, 30, 30);
    EXPECT_FALSE(body.Moved());
    // A pointer still on the press point gives the unchanged rectangle and leaves Moved() false,
    // which tells a mere click from a drag.
    EXPECT_EQ(body.EditTo(30, 30), SceneEdit(HotspotReplacement{1, test::HotspotRectangle(20, 20, 40, 40)}));
    EXPECT_FALSE(body.Moved());
    // The pointer went by (+5, -2), so x runs from 25 to 45 and y from 18 to 38, with the size
    // kept.
    EXPECT_EQ(body.EditTo(35, 28), SceneEdit(HotspotReplacement{1, test::HotspotRectangle(25, 18, 45, 38)}));
    EXPECT_TRUE(body.Moved());

    EditDrag corner(def, {Kind::kHotspot, 1, HotspotHandle::kBottomLeft, false}, 20, 40);
    // The left edge is pulled to 50, past the right edge at 40, so the two change places and x1
    // stays the smaller. The bottom edge follows to 45 and the top stays at 20.
    EXPECT_EQ(corner.EditTo(50, 45), SceneEdit(HotspotReplacement{1, test::HotspotRectangle(40, 20, 50, 45)}));

    // The press is one pixel off the feet at (50, 150). That offset is kept, so a pointer at (60,
    // 140) puts them at (59, 141) and they do not jump to the pointer.
    EditDrag feet(def, {Kind::kFeet, 0, HotspotHandle::kBody, false}, 51, 149);
    THotspot moved_feet = def.hotspots[0];
    moved_feet.feet_x = 59;
    moved_feet.feet_y = 141;
    EXPECT_EQ(feet.EditTo(60, 140), SceneEdit(HotspotReplacement{0, moved_feet}));

    EditDrag rail(def, {Kind::kRailPoint, 1, HotspotHandle::kBody, false}, 150, 100);
    EXPECT_EQ(rail.EditTo(155, 90), SceneEdit(RailPointReplacement{1, {155, 90}}));
}

TEST(NudgeEditTest, MovesTheSelectionOrNothing) {
    const TDEF def = Scene();
    EXPECT_EQ(NudgeEdit(def, kSecond, -10, 1), SceneEdit(HotspotReplacement{1, test::HotspotRectangle(10, 21, 30, 41)}));
    EXPECT_EQ(NudgeEdit(def, {SceneSelection::Kind::kRailPoint, 0}, 0, -1),
              SceneEdit(RailPointReplacement{0, {100, 99}}));
    EXPECT_EQ(NudgeEdit(def, kNone, 1, 0), std::nullopt);
    // The scene has two hotspots, so index 5 names nothing; a selection past the end must give no
    // edit, not read outside the list.
    EXPECT_EQ(NudgeEdit(def, {SceneSelection::Kind::kHotspot, 5}, 1, 0), std::nullopt);
    // Adding 10 to INT32_MAX would overflow a signed integer. The coordinate stops at the limit
    // instead, and an edit is still returned.
    TDEF edge;
    edge.rails = {{INT32_MAX, 0}};
    EXPECT_EQ(NudgeEdit(edge, {SceneSelection::Kind::kRailPoint, 0}, 10, 0),
              SceneEdit(RailPointReplacement{0, {INT32_MAX, 0}}));
}

TEST(EditStatusTest, ValuesOfWhatIsEdited) {
    const TDEF def = Scene();
    EXPECT_EQ(EditStatus(def, {Kind::kHotspot, 1}), "x1: 20, y1: 20, x2: 40, y2: 40");
    EXPECT_EQ(EditStatus(def, {Kind::kFeet, 0}), "feet_x: 50, feet_y: 150");
    // Indices count from 0 but the shown number counts from 1, so index 1 reads as point 2.
    EXPECT_EQ(EditStatus(def, {Kind::kRailPoint, 1}), "rail point 2: (150, 100)");
    EXPECT_EQ(EditStatus(def, {}), "");
    EXPECT_EQ(EditStatus(def, {Kind::kHotspot, 7}), "");
}

TEST(PropertySheetTest, HotspotRoundTripAndFacingChoices) {
    THotspot hotspot = test::HotspotRectangle(1, 2, 3, 4);
    hotspot.name = "T\xFCr";
    hotspot.verb = "open";
    hotspot.feet_x = 10;
    hotspot.feet_y = 11;
    hotspot.facing = 3;
    PropertySheet sheet = HotspotSheet(hotspot);
    std::vector<std::string> keys;
    for (const PropertyField& field : sheet.fields) keys.push_back(field.key);
    // Comparing the whole list pins the order of the fields as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"x1", "y1", "x2", "y2", "sprite", "name", "verb", "prep", "feet_x",
                                              "feet_y", "syntax", "facing", "cursor"}));
    EXPECT_EQ(sheet.Field("name")->value, u"T\u00FCr");
    const std::vector<PropertyChoice>& facing = sheet.Field("facing")->choices;
    // The choices are -1 for none and 0 to 11, which makes 13. ASSERT stops here on a wrong size,
    // since front() and back() on an empty vector are undefined.
    ASSERT_EQ(facing.size(), 13u);
    EXPECT_EQ(facing.front().value, -1);
    EXPECT_EQ(facing.front().shown, "none");
    EXPECT_EQ(facing.back().value, 11);
    EXPECT_EQ(HotspotFromSheet(sheet).Value(), hotspot);

    // A value outside the usual choices is added as the last one, so a hotspot that already holds
    // 40 can still show it.
    hotspot.facing = 40;
    EXPECT_EQ(HotspotSheet(hotspot).Field("facing")->choices.back().value, 40);
}

// The player's texts show the game's stand-ins as letters and take typed
// letters back as them; a text left as shown keeps its bytes, also where
// Windows-1252's own letter shows alike.
TEST(PropertySheetTest, PlayersTextsShowAndTakeTheGamesLetters) {
    THotspot hotspot = test::HotspotRectangle(1, 2, 3, 4);
    hotspot.name = "\x01\x03\x04\x05";
    // The literal is split because a hex escape takes in every hex digit after it, and f is one.
    hotspot.verb = "\xC4" "ffnen";
    hotspot.prep = "mit";
    hotspot.sprite = "\x01";
    PropertySheet sheet = HotspotSheet(hotspot);
    EXPECT_EQ(sheet.Field("name")->value, u"\u00C4\u00D6\u00DC\u00DF");
    EXPECT_EQ(sheet.Field("verb")->value, u"\u00C4" "ffnen");
    EXPECT_EQ(sheet.Field("sprite")->value, u"\u0001");  // a file's name, no text for players
    // The verb's byte C4 and the name's byte 01 show as the same letter, so reading back untouched
    // fields must still return each one's own byte.
    EXPECT_EQ(HotspotFromSheet(sheet).Value(), hotspot);

    sheet.Field("prep")->value = u"f\u00FCr \u00DCber Stra\u00DFe";
    sheet.Field("verb")->value = u"\u00D6ffnen";
    const THotspot typed = HotspotFromSheet(sheet).Value();
    EXPECT_EQ(typed.prep, "f\xFCr \x04" "ber Stra\x05" "e");
    EXPECT_EQ(typed.verb, "\x03" "ffnen");
    EXPECT_EQ(typed.name, hotspot.name);
}

TEST(PropertySheetTest, RefusalsNameTheKey) {
    struct Case {
        const char* key;
        std::u16string value;
        const char* reason;
    };
    // Each row changes one field of a valid sheet. The key named can differ from the one changed:
    // x1 = 9 passes x2 = 3, and the refusal names x2. 4294967296 is 2 to the power 32, too large
    // for 32 bits.
    const Case cases[] = {
        {"name", u"a \"b\"", "name: a text cannot hold the double quote"},
        {"verb", u"\u0142", "verb: '\xC5\x82' (U+0142) is not a character of the game"},
        {"prep", u"\u0004", "prep: U+0004 is not a character of the game"},
        {"sprite", u"\u0142", "sprite: the character U+0142 is not in Windows-1252"},
        {"cursor", u"4294967296", "cursor: '4294967296' is not a whole number"},
        {"x1", u"9", "x2: the right edge must not lie left of x1"},
        {"y2", u"1", "y2: the bottom edge must not lie above y1"},
        {"feet_y", u"7", "feet_y: feet_y is not written while feet_x is -1"},
    };
    for (const Case& row : cases) {
        PropertySheet sheet = HotspotSheet(test::HotspotRectangle(1, 2, 3, 4));
        sheet.Field(row.key)->value = row.value;
        const Result<THotspot> read = HotspotFromSheet(sheet);
        ASSERT_FALSE(read) << row.key;
        // rfind with position 0 matches only at the start, so a reason may go on after the
        // expected text.
        EXPECT_EQ(read.Reason().rfind(row.reason, 0), 0u) << read.Reason();
    }
}

TEST(PropertySheetTest, SceneFieldsAndDepths) {
    const SceneFields fields{"hall", "rm101", 100, 60, 190, 120};
    PropertySheet sheet = SceneFieldsSheet(fields);
    EXPECT_EQ(SceneFieldsFromSheet(sheet).Value(), fields);
    sheet.Field("scene")->value = u"two words";
    EXPECT_EQ(SceneFieldsFromSheet(sheet).Reason().rfind("scene: ", 0), 0u);
    // A fresh sheet drops the refused scene name, so the next refusal can only come from backy.
    sheet = SceneFieldsSheet(fields);
    sheet.Field("backy")->value = u"x";
    EXPECT_EQ(SceneFieldsFromSheet(sheet).Reason(), "backy: 'x' is not a whole number from -2147483648 to 2147483647");

    PropertySheet depths = DepthsSheet({0, -120, 160});
    EXPECT_EQ(depths.Field("depths")->value, u"0, -120, 160");
    EXPECT_EQ(DepthsFromSheet(depths).Value(), (TDepths{0, -120, 160}));
    // Depths are separated by commas; a space alone does not part two numbers, and the whole text
    // is refused.
    depths.Field("depths")->value = u"1 2";
    EXPECT_FALSE(DepthsFromSheet(depths));
}

}  // namespace
}  // namespace tharn
