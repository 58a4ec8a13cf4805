// SPDX-License-Identifier: MIT
// ScenePeek [GAME.has] --mod MOD.thmod: the arguments that cannot be used are
// refused with the usage and status 64 before any window is shown (the
// window itself is tested in tests/viewer).
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

TEST(ScenePeekModArgumentTest, RefusesModArgumentsThatCannotBeUsed) {
#ifndef THARN_HAS_SCENEPEEK
    GTEST_SKIP() << "the viewer is not part of this build";
#else
    test::TempDir dir;
    const test::RunResult help = test::RunProgram("ScenePeek", {"--help"}, dir.Path());
    EXPECT_NE(help.out.find("  --mod MOD     with a hash file: show the game as the mod package MOD\n"), std::string::npos)
        << help.out;
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"hall.def", "--mod", "x.thmod"}, "ScenePeek: --mod needs a hash file (.has) as FILE\n"},
        {{"game.has", "--mod"}, "ScenePeek: --mod needs one MOD\n"},
        {{"game.has", "--mod", "a.thmod", "--mod", "b.thmod"}, "ScenePeek: --mod needs one MOD\n"},
        {{"game.has", "other.has", "--mod", "a.thmod"}, "ScenePeek: expected at most one FILE\n"},
    };
    for (const auto& one : cases) {
        const test::RunResult run = test::RunProgram("ScenePeek", one.arguments, dir.Path());
        EXPECT_EQ(run.exit_status, 64) << one.message;
        // Qt may say something of its own first.
        const std::string refusal = one.message + help.out;
        ASSERT_GE(run.err.size(), refusal.size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - refusal.size()), refusal);
    }
#endif
}

}  // namespace
}  // namespace tharn
