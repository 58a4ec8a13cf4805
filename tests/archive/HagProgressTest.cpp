// SPDX-License-Identifier: MIT
// What extraction and replacement report to a progress display: counts that
// grow to their totals, failed entries included, and one Finish at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/HagExtract.h"
#include "archive/HagReplace.h"
#include "formats/HashWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// Runs extraction and in-place replacement on a three-entry archive and checks the progress they
// report. The fixture builds the archive in a catalogue, writes table and data to a temporary
// folder and loads them back as the set under test. The sink checks order while the run goes on,
// no update after Finish and no count going back, and keeps the updates so that a test can look at
// the first and last ones afterwards.
class RecordingSink final : public ProgressSink {
public:
    void Update(const ProgressCounts& counts) override {
        EXPECT_EQ(finished, 0) << "an update after the end";
        if (!updates.empty()) {
            // Equal counts in a row are allowed; a step back fails.
            EXPECT_GE(counts.files_done, updates.back().files_done);
            EXPECT_GE(counts.bytes_done, updates.back().bytes_done);
        }
        updates.push_back(counts);
    }
    // Counted rather than flagged, so that a second Finish shows up as 2.
    void Finish() override { ++finished; }

    std::vector<ProgressCounts> updates;
    int finished = 0;
};

class HagProgressTest : public testing::Test {
protected:
    HagProgressTest() {
        catalogue_.AddArchive(0, "A.DAT");
        catalogue_.AddFile(0, "one", std::vector<std::uint8_t>(3000, 1));
        // The name climbs out of the output folder, which makes this the one entry that extraction
        // refuses.
        catalogue_.AddFile(0, "../refused", std::vector<std::uint8_t>(500, 2));
        catalogue_.AddFile(0, "two", std::vector<std::uint8_t>(7000, 3));
        test::WriteFileBytes(dir_ / "t.has", catalogue_.HashFileBytes());
        test::WriteFileBytes(dir_ / "A.HAG", catalogue_.Archives()[0].Bytes);
        set_ = LoadHagSet((dir_ / "t.has").string());
    }
    test::TempDir dir_;
    HagCatalogue catalogue_;
    HagSet set_;
};

TEST_F(HagProgressTest, ExtractionCountsEverySelectedEntry) {
    RecordingSink sink;
    std::vector<Refusal> failures;
    const ExtractCounts counts = ExtractEntries(set_, {dir_.Path().string(), (dir_ / "out").string(), {}},
                                                [&](const Refusal& failure) { failures.push_back(failure); }, &sink);
    EXPECT_EQ(counts.extracted, 2u);
    EXPECT_EQ(counts.failed, 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, "A.HAG:../refused");
    ASSERT_FALSE(sink.updates.empty());
    EXPECT_EQ(sink.updates.front().files_done, 0u);
    const ProgressCounts last = sink.updates.back();
    EXPECT_EQ(last.files_total, 3u);
    EXPECT_EQ(last.files_done, 3u);
    // 3000 + 500 + 7000: the refused entry's 500 bytes count as done too, or the display would
    // stop short of its total.
    EXPECT_EQ(last.bytes_total, 10500u);
    EXPECT_EQ(last.bytes_done, 10500u);
    EXPECT_EQ(sink.finished, 1);
}

TEST_F(HagProgressTest, InPlaceReplacementCountsTheNewData) {
    test::WriteFileBytes(dir_ / "new", std::vector<std::uint8_t>(1234, 9));
    RecordingSink sink;
    ReplaceRequest request;
    request.archive_directory = dir_.Path().string();
    request.mode = ReplaceMode::kInPlace;
    // The entry is stored as "two"; the match ignores letter case.
    request.replacements = {{"TWO", (dir_ / "new").string()}};
    const std::vector<ReplacedEntry> replaced = ReplaceEntries(set_, request, &sink);
    ASSERT_EQ(replaced.size(), 1u);
    // The new data go behind the old 10500 bytes, not over the entry's former place.
    EXPECT_EQ(replaced[0].new_offset, 10500);
    const ProgressCounts last = sink.updates.back();
    EXPECT_EQ(last.files_done, 1u);
    EXPECT_EQ(last.bytes_done, 1234u);
    // The total is the size of the new data, not the 7000 bytes they replace.
    EXPECT_EQ(last.bytes_total, 1234u);
    EXPECT_EQ(sink.finished, 1);
}

}  // namespace
}  // namespace tharn
