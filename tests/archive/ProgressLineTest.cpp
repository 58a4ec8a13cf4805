// SPDX-License-Identifier: MIT
// The progress line: its text, at most ten redraws a second, and the clearing
// at the end, on a given clock and writer (no terminal needed).
#include "archive/Progress.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

using namespace std::chrono_literals;

ProgressCounts Counts(std::uint64_t files_done, std::uint64_t files_total, std::uint64_t bytes_done,
                      std::uint64_t bytes_total) {
    ProgressCounts counts;
    counts.files_done = files_done;
    counts.files_total = files_total;
    counts.bytes_done = bytes_done;
    counts.bytes_total = bytes_total;
    return counts;
}

ProgressCounts Phase(ProgressCounts counts, std::string phase) {
    counts.phase = std::move(phase);
    return counts;
}

ProgressCounts FilesAlone(ProgressCounts counts) {
    counts.shows_bytes = false;
    return counts;
}

TEST(ProgressTextTest, FilesBytesAndPercent) {
    EXPECT_EQ(ProgressText(Counts(12, 2000, 3u << 20, 256u << 20)), "12/2000 files, 3.0/256.0 MiB, 1%");
    EXPECT_EQ(ProgressText(Counts(4, 4, 0, 0)), "4/4 files, 0.0/0.0 MiB, 100%");
    EXPECT_EQ(ProgressText(Counts(1, 2, 0, 0)), "1/2 files, 0.0/0.0 MiB, 50%");
    EXPECT_EQ(ProgressText(Counts(0, 0, 0, 0)), "0/0 files, 0.0/0.0 MiB, 100%");
}

// A run of two passes names its pass, so that the count starting again is
// not read as one going backwards; a run that counts files alone shows no
// MiB and takes its percentage from the files.
TEST(ProgressTextTest, APhaseGoesFirstAndFilesAloneShowNoBytes) {
    EXPECT_EQ(ProgressText(Phase(Counts(0, 5, 0, 3u << 20), "pictures and scenes (2/2)")),
              "pictures and scenes (2/2): 0/5 files, 0.0/3.0 MiB, 0%");
    EXPECT_EQ(ProgressText(FilesAlone(Counts(3, 12, 0, 0))), "3/12 files, 25%");
    EXPECT_EQ(ProgressText(FilesAlone(Counts(0, 0, 0, 0))), "0/0 files, 100%");
}

class ProgressLineTest : public testing::Test {
protected:
    std::chrono::steady_clock::time_point now_{};
    std::string written_;
    ProgressLine line_{[this](std::string_view text) { written_ += text; }, [this] { return now_; }};
};

TEST_F(ProgressLineTest, RedrawsAtMostTenTimesASecond) {
    line_.Update(Counts(0, 2, 0, 100));
    now_ += 50ms;
    line_.Update(Counts(1, 2, 50, 100));  // too soon: not drawn
    now_ += 50ms;
    line_.Update(Counts(1, 2, 60, 100));
    EXPECT_EQ(written_, "\r0/2 files, 0.0/0.0 MiB, 0%\r1/2 files, 0.0/0.0 MiB, 60%");
}

TEST_F(ProgressLineTest, FinishClearsTheLongestTextOnce) {
    line_.Update(Counts(0, 2, 0, 100));
    now_ += 1s;
    line_.Update(Counts(1, 2, 100, 100));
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
