// SPDX-License-Identifier: MIT
// ScenePeek answers --help and --version before any window exists, so that
// they work without a display.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

TEST(ScenePeekHelpTest, HelpAndVersionAnswerOnStandardOutput) {
#ifndef THARN_HAS_SCENEPEEK
    GTEST_SKIP() << "the viewer is not part of this build";
#else
    test::TempDir dir;
    const test::RunResult help = test::RunProgram("ScenePeek", {"--help"}, dir.Path());
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.out,
              "Usage: ScenePeek\n"
              "Shows a scene definition file over its background picture, with its rails\n"
              "and hotspots. Open a scene with the Open DEF button.\n");
    EXPECT_EQ(help.err, "");

    const test::RunResult version = test::RunProgram("ScenePeek", {"--version"}, dir.Path());
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, "ScenePeek " THARN_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(test::ListTree(dir.Path()).empty());
#endif
}

}  // namespace
}  // namespace tharn
