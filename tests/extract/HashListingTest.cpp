// SPDX-License-Identifier: MIT
// hagunpack's first pass: the lines between the reader's steps and the
// archive table, over hash files in memory.
#include "extract/HashListing.h"

#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "support/HashRecords.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::EntryRecord;
using test::Join;
using test::Le32Bytes;
using test::IndexRecord;

// One hash file held in memory and what the first pass must make of it, both in its printed lines
// and in the table it fills.
struct FirstPassCase {
    const char* name;
    Bytes file;
    // False stands for a file that is too short, which is an ordinary return value. Failures that
    // throw have their own test further down.
    bool accepted;
    std::string lines;  // after the two lines of the entry count
    // The position in the list is the index number, so {"", "", "ABC.HAG"} expects ABC.HAG in slot
    // 2 and nothing before it.
    TArchiveTable archives;
};

class ReadHashFileTest : public testing::TestWithParam<FirstPassCase> {};

TEST_P(ReadHashFileTest, ReportsTheIndexesAndFillsTheTable) {
    const FirstPassCase& c = GetParam();
    MemoryInput input("t.has", c.file);
    HashFileReader reader(input);
    TArchiveTable archives;
    testing::internal::CaptureStdout();
    bool accepted = ReadHashFile(reader, archives);
    std::string out = tharn::test::PlainLineEnds(testing::internal::GetCapturedStdout());
    EXPECT_EQ(accepted, c.accepted);
    // The expected count comes from the first four bytes of the case itself, so each file listed
    // for this test needs at least four bytes.
    std::int32_t count = GetI32(c.file.data());
    EXPECT_EQ(out, std::to_string(count) + " entries (including empty ones) in hash file\n"
                       "Searching for HAG indexes ...\n" + c.lines);
    // Compared for rejected files too: their cases expect {}, so a file that is too short must
    // leave the table empty.
    EXPECT_EQ(archives, c.archives);
}

// The count field followed by exactly the two records it announces, with nothing after them. One
// more byte turns this from rejected to accepted.
Bytes TwoEmptyEntries() { return Join({Le32Bytes(2), EntryRecord("", 0, 0, 0, 0, 0), EntryRecord("", 0, 0, 0, 0, 0)}); }

// Archive names are cut at the first dot before HAG is added: A.B.C gives A.HAG, and NODOT, having
// no dot, gives just HAG. When number 3 comes twice, both lines are printed but the slot keeps
// SECOND.HAG. Slot 9 is filled, while 10 and 255 are printed and stored nowhere, and the record
// after them is still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadHashFileTest,
    testing::Values(
        FirstPassCase{"ExactlyTheEntryTableIsTooShort", TwoEmptyEntries(), false, "Error reading hash file\n", {}},
        FirstPassCase{"OneByteMoreHasNoIndex", Join({TwoEmptyEntries(), Bytes{0}}), true, "", {}},
        FirstPassCase{"NoEntriesOneIndex", Join({Le32Bytes(0), IndexRecord("ABC.DAT", 2)}), true,
                      "Found HAG index #2: ABC.HAG\n", {"", "", "ABC.HAG"}},
        FirstPassCase{"ShortRemainderIgnored", Join({Le32Bytes(0), IndexRecord("A.B.C", 0), Bytes(10, 'x')}), true,
                      "Found HAG index #0: A.HAG\n", {"A.HAG"}},
        FirstPassCase{"LaterRecordReplacesEarlier",
                      Join({TwoEmptyEntries(), IndexRecord("FIRST.X", 3), IndexRecord("NODOT", 9),
                            IndexRecord("SECOND.Y", 3)}),
                      true, "Found HAG index #3: FIRST.HAG\nFound HAG index #9: HAG\nFound HAG index #3: SECOND.HAG\n",
                      {"", "", "", "SECOND.HAG", "", "", "", "", "", "HAG"}},
        FirstPassCase{"NumbersWithoutASlotAreReportedOnly",
                      Join({Le32Bytes(0), IndexRecord("TEN.X", 10), IndexRecord("MAX.X", 255), IndexRecord("ONE.X", 1)}),
                      true, "Found HAG index #10: TEN.HAG\nFound HAG index #255: MAX.HAG\nFound HAG index #1: ONE.HAG\n",
                      {"", "ONE.HAG"}},
        FirstPassCase{"HugeCountIsTooShortWithoutReadingOn", Join({Le32Bytes(0x7FFFFFFF), Bytes(100, 0)}), false,
                      "Error reading hash file\n", {}}),
    [](const testing::TestParamInfo<FirstPassCase>& info) { return std::string(info.param.name); });

// A failure half-way leaves exactly the lines of the steps before it.
TEST(ReadHashFileFailureTest, LinesBeforeTheFailureStay) {
    // Each case holds the file, the lines printed before the failure and the error text. With
    // fewer than four bytes the count cannot be read, so nothing is printed. A negative count is
    // printed first and fails only at the seek past the entries.
    const std::tuple<Bytes, std::string, std::string> cases[] = {
        {Bytes{}, "", "t.has: unexpected end of file"},
        {Bytes{1, 0, 0}, "", "t.has: unexpected end of file"},
        {Join({Le32Bytes(-1), Bytes(200, 0)}),
         "-1 entries (including empty ones) in hash file\nSearching for HAG indexes ...\n",
         "t.has: seek to a negative position"},
        {Join({Le32Bytes(INT32_MIN), Bytes(200, 0)}),
         "-2147483648 entries (including empty ones) in hash file\nSearching for HAG indexes ...\n",
         "t.has: seek to a negative position"},
    };
    for (const auto& [bytes, lines, message] : cases) {
        MemoryInput input("t.has", bytes);
        HashFileReader reader(input);
        TArchiveTable archives;
        testing::internal::CaptureStdout();
        try {
            ReadHashFile(reader, archives);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const CheckedError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        // Fetched after the try block so that the capture ends on both paths; the next round
        // starts a new one.
        EXPECT_EQ(tharn::test::PlainLineEnds(testing::internal::GetCapturedStdout()), lines);
    }
}

}  // namespace
}  // namespace tharn
