// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "translation/SceneTextRewrite.h"

namespace tharn {
namespace {

// Two hotspots in an unusual but valid layout: spacing of its own, the
// texts in another order than Export DEF writes them.
constexpr const char* kScene =
    "scenefile v5_00\n\nscene: hall\nartbase: \"hall\"\n"
    "frontscale: 100  backscale: 60\nfronty: 199  backy: 126\n"
    "rails {\n}\ndepths (126)\n"
    "hotspots {\n"
    "  { 1, 2, 30, 40,   prep:\"with\",  verb: \"open\", name: \"door\",\n"
    "    feet_x: 5, feet_y: 6, syntax: 1, facing: 0, cursor: 3 }\n"
    "  { 50, 60, 70, 80, name: \"window\", verb: \"look\", prep: \"\",\n"
    "    feet_x: 5, feet_y: 6, syntax: 0, facing: 1, cursor: 1 }\n"
    "}\n";

TEST(SceneTextRewriteTest, ChangesOnlyTheTextsWhereTheyStand) {
    const SceneTextChanges changes = {{{1, TextField::kName}, "T\xFCr"},
                                      {{1, TextField::kPrep}, "mit"},
                                      {{2, TextField::kVerb}, "ansehen"}};
    const Result<RewrittenScene> rewritten = RewriteSceneTexts(kScene, changes);
    ASSERT_TRUE(rewritten.Ok()) << rewritten.Reason();
    EXPECT_FALSE(rewritten.Value().written_anew);
    std::string expected = kScene;
    expected.replace(expected.find("\"door\""), 6, "\"T\xFCr\"");
    expected.replace(expected.find("\"with\""), 6, "\"mit\"");
    expected.replace(expected.find("\"look\""), 6, "\"ansehen\"");
    EXPECT_EQ(rewritten.Value().bytes, expected);
}

TEST(SceneTextRewriteTest, AnEmptyTextInTheFileTakesItsTranslation) {
    const Result<RewrittenScene> rewritten = RewriteSceneTexts(kScene, {{{2, TextField::kPrep}, "durch"}});
    ASSERT_TRUE(rewritten.Ok()) << rewritten.Reason();
    EXPECT_NE(rewritten.Value().bytes.find("prep: \"durch\",\n"), std::string::npos);
}

TEST(SceneTextRewriteTest, AFileThatDoesNotParseIsRefused) {
    const Result<RewrittenScene> rewritten = RewriteSceneTexts("scenefile v5_00\nscene: {", {{{1, TextField::kName}, "x"}});
    EXPECT_FALSE(rewritten.Ok());
}

TEST(SceneTextRewriteTest, AHotspotTheSceneLacksIsRefused) {
    const Result<RewrittenScene> rewritten = RewriteSceneTexts(kScene, {{{3, TextField::kName}, "x"}});
    ASSERT_FALSE(rewritten.Ok());
    EXPECT_EQ(rewritten.Reason(), "the scene has no hotspot 3");
}

TEST(SceneTextRewriteTest, AKeyTheFileDoesNotWriteIsWrittenAnew) {
    // The second hotspot is given by its edges alone: it has no name key to
    // change in place, so the scene is written as Export DEF writes it.
    const std::string scene = std::string(kScene).replace(std::string(kScene).find("  { 50"), std::string::npos,
                                                          "  { 50, 60, 70, 80 }\n}\n");
    const Result<RewrittenScene> rewritten = RewriteSceneTexts(scene, {{{2, TextField::kName}, "Fenster"}});
    ASSERT_TRUE(rewritten.Ok()) << rewritten.Reason();
    EXPECT_TRUE(rewritten.Value().written_anew);
    EXPECT_NE(rewritten.Value().bytes.find("name: \"Fenster\""), std::string::npos);
}

}  // namespace
}  // namespace tharn
