// SPDX-License-Identifier: MIT
// The progress line: its text, at most ten redraws a second, and the clearing
// at the end, on a given clock and writer (no terminal needed).
#include "archive/Progress.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

using namespace std::chrono_literals;

TEST(ProgressTextTest, FilesBytesAndPercent) {
    EXPECT_EQ(ProgressText({12, 2000, 3u << 20, 256u << 20}), "12/2000 files, 3.0/256.0 MiB, 1%");
    EXPECT_EQ(ProgressText({4, 4, 0, 0}), "4/4 files, 0.0/0.0 MiB, 100%");
    EXPECT_EQ(ProgressText({1, 2, 0, 0}), "1/2 files, 0.0/0.0 MiB, 50%");
    EXPECT_EQ(ProgressText({0, 0, 0, 0}), "0/0 files, 0.0/0.0 MiB, 100%");
}

class ProgressLineTest : public testing::Test {
protected:
    std::chrono::steady_clock::time_point now_{};
    std::string written_;
    ProgressLine line_{[this](std::string_view text) { written_ += text; }, [this] { return now_; }};
};

TEST_F(ProgressLineTest, RedrawsAtMostTenTimesASecond) {
    line_.Update({0, 2, 0, 100});
    now_ += 50ms;
    line_.Update({1, 2, 50, 100});  // too soon: not drawn
    now_ += 50ms;
    line_.Update({1, 2, 60, 100});
    EXPECT_EQ(written_, "\r0/2 files, 0.0/0.0 MiB, 0%\r1/2 files, 0.0/0.0 MiB, 60%");
}

TEST_F(ProgressLineTest, FinishClearsTheLongestTextOnce) {
    line_.Update({0, 2, 0, 100});
    now_ += 1s;
    line_.Update({1, 2, 100, 100});
    written_.clear();
    line_.Finish();
    const std::size_t width = std::string("1/2 files, 0.0/0.0 MiB, 100%").size();
    EXPECT_EQ(written_, "\r" + std::string(width, ' ') + "\r");
    written_.clear();
    line_.Finish();
    EXPECT_EQ(written_, "");
}

TEST_F(ProgressLineTest, NothingDrawnNothingCleared) {
    line_.Finish();
    EXPECT_EQ(written_, "");
}

}  // namespace
}  // namespace tharn
