// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

TEST(TharnFrameTest, HelpAndVersionGoToStandardOutput) {
    test::TempDir dir;
    auto help = test::RunProgram("tharn", {"--help"}, dir.Path());
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("tharn scene check FILE"), std::string::npos);
    auto version = test::RunProgram("tharn", {"--version"}, dir.Path());
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, "tharn " THARN_VERSION "\n");
    auto one = test::RunProgram("tharn", {"help", "scene", "check"}, dir.Path());
    EXPECT_EQ(one.exit_status, 0);
    EXPECT_EQ(one.out.rfind("tharn scene check FILE", 0), 0u);
}

TEST(TharnFrameTest, UnknownCommandIsAUsageError) {
    test::TempDir dir;
    for (const auto& words : std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"scene", "paint"}}) {
        auto result = test::RunProgram("tharn", words, dir.Path());
        EXPECT_EQ(result.exit_status, 64);
        EXPECT_TRUE(result.out.empty());
        EXPECT_EQ(result.err.rfind("tharn: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: tharn"), std::string::npos);
    }
}

}  // namespace
}  // namespace tharn
