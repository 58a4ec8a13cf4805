// SPDX-License-Identifier: MIT
// Edited scenes as the viewer saves them: every kind of edit on each sample
// scene, saved through the scene writer, reads back as the edited model and
// passes tharn scene check without a diagnostic; an untouched scene saves
// as tharn scene export writes it.
#include <gtest/gtest.h>

#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "scene/SceneEdit.h"
#include "scene/SceneValues.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

std::string Text(const test::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One edit of each kind, built on what the scene holds.
std::vector<SceneEdit> EveryKindOfEdit(const TDEF& def) {
    THotspot added = HotspotAt(12, 34, 20, 10);
    added.name = SceneText(u"T\u00FCr").Value();
    added.sprite = "spr";
    added.verb = "open";
    added.prep = "with";
    added.feet_x = 20;
    added.feet_y = 60;
    added.facing = 11;
    added.cursor = 2;
    std::vector<SceneEdit> edits{
        HotspotInsertion{def.hotspots.size(), added},
        HotspotReplacement{0, MovedHotspot(def.hotspots.at(0), 7, -3)},
        HotspotReplacement{0, ResizedHotspot(MovedHotspot(def.hotspots.at(0), 7, -3), HotspotHandle::kBottomRight,
                                             def.hotspots.at(0).x2 + 40, def.hotspots.at(0).y2 + 9)},
        HotspotReplacement{0, HotspotWithFeet(def.hotspots.at(0), 33, 44)},
        RailPointInsertion{0, {5, 6}},
        RailPointReplacement{1, {7, 8}},
        DepthsReplacement{{1, -2, 3}},
        SceneFieldsReplacement{{"edited_2", "rooms\\other", 90, 50, 180, 110}},
    };
    if (def.hotspots.size() > 1) edits.push_back(HotspotRemoval{1});
    if (def.rails.size() > 2) edits.push_back(RailPointRemoval{2});
    return edits;
}

class SceneEditRoundTripTest : public testing::TestWithParam<const char*> {};

TEST_P(SceneEditRoundTripTest, EditedSavedAndCheckedClean) {
    test::TempDir dir;
    const std::string sample = std::string(THARN_SOURCE_DIR "/samples/") + GetParam();
    TDEF def;
    ASSERT_EQ(ParseDEF(sample, def), 0);
    std::vector<std::string> lines;

    // Untouched, the saved bytes are tharn scene export's.
    const std::string untouched = (dir / "untouched.def").string();
    ASSERT_TRUE(SaveDEF(untouched, def, lines));
    const test::RunResult exported = test::RunProgram("tharn", {"scene", "export", sample}, dir.Path());
    EXPECT_EQ(Text(test::ReadFileBytes(untouched)), exported.raw_out);

    for (const SceneEdit& edit : EveryKindOfEdit(def)) ApplyEdit(def, edit);
    const std::string saved = (dir / "edited.def").string();
    ASSERT_TRUE(SaveDEF(saved, def, lines));
    TDEF reread;
    EXPECT_EQ(ParseDEF(saved, reread), 0);
    EXPECT_EQ(reread, def);
    const test::RunResult check = test::RunProgram("tharn", {"scene", "check", "edited.def"}, dir.Path());
    EXPECT_EQ(check.exit_status, 0);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
}

INSTANTIATE_TEST_SUITE_P(Samples, SceneEditRoundTripTest, testing::Values("hall.def", "tower.def"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
}  // namespace tharn
