// SPDX-License-Identifier: MIT
// ScenePeek answers --help and --version before any window exists, so that
// they work without a display.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

// In a build without the viewer there is no program to run, so the body is compiled out and the
// test counts as skipped, not passed.
TEST(ScenePeekHelpTest, HelpAndVersionAnswerOnStandardOutput) {
#ifndef THARN_HAS_SCENEPEEK
    GTEST_SKIP() << "the viewer is not part of this build";
#else
    test::TempDir dir;
    const test::RunResult help = test::RunProgram("ScenePeek", {"--help"}, dir.Path());
    EXPECT_EQ(help.exit_status, 0);
    // Compares the text up to and including the first blank line. If there were none, npos + 2
    // would wrap round to 1, and the comparison would fail on a single character instead of
    // throwing.
    EXPECT_EQ(help.out.substr(0, help.out.find("\n\n") + 2),
              "Usage: ScenePeek [FILE]\n"
              "Shows a scene definition file over its background picture, with its rails\n"
              "and hotspots. Open a scene with the Open DEF button.\n\n");
    // Every argument and every key is named.
    for (const char* named : {"FILE", ".has", "--help", "--version", "dropped", "Ctrl+O", "Ctrl+G", "Ctrl+Plus",
                              "Ctrl+Minus", "Ctrl+wheel", "Ctrl+0", "Page Down", "Page Up", "F5", "Ctrl+Q", "Left",
                              "Right", "Enter", "Edit scene", "Shift", "Insert", "Delete", "Escape",
                              "double-click", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+S", "Ctrl+Shift+S", "depths"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    // Walks the help line by line; end - start is the length without the line feed, so 79
    // characters pass and 80 fail. Text behind the last line feed would not be measured.
    for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
    EXPECT_EQ(help.err, "");

    const test::RunResult version = test::RunProgram("ScenePeek", {"--version"}, dir.Path());
    EXPECT_EQ(version.exit_status, 0);
    // The pieces are joined by the preprocessor's literal concatenation, so THARN_VERSION must be
    // a string literal.
    EXPECT_EQ(version.out, "ScenePeek " THARN_VERSION "\n");
    EXPECT_EQ(version.err, "");
    // Checked after both runs: neither may leave a file, such as saved settings, in its working
    // folder.
    EXPECT_TRUE(test::ListTree(dir.Path()).empty());
#endif
}

TEST(ScenePeekHelpTest, MoreThanOneFileIsAUsageError) {
#ifndef THARN_HAS_SCENEPEEK
    GTEST_SKIP() << "the viewer is not part of this build";
#else
    test::TempDir dir;
    // Qt takes "-platform offscreen" for itself, so the two words don't count as files and the
    // program can start without a display.
    const test::RunResult run = test::RunProgram("ScenePeek", {"-platform", "offscreen", "a.def", "b.def"}, dir.Path());
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_EQ(run.out, "");
    // Searches instead of comparing the whole, because Qt may write lines of its own to standard
    // error.
    EXPECT_NE(run.err.find("ScenePeek: expected at most one FILE\nUsage: ScenePeek [FILE]\n"), std::string::npos)
        << run.err;
#endif
}

}  // namespace
}  // namespace tharn
