// SPDX-License-Identifier: MIT
#include "formats/HashFile.h"

#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "support/HashRecords.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::EntryRecord;
using test::IndexRecord;
using test::StoredName;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Count(std::int32_t entry_count) {
    Bytes bytes;
    PutI32(bytes, entry_count);
    return bytes;
}

TEST(HashFileTest, DecodesAnEntryWithItsFieldsAtOddOffsets) {
    const std::uint8_t bytes[] = {
        'G', 'F', 'X', '/', 'A', '.', 'T', 'T', 0,                    // FileName "GFX/A.TT", ends at the zero
        'j', 'u', 'n', 'k', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    //   bytes after the zero are not part of it
        0, 0, 0, 0, 0, 0, 0,                                          //   (33 bytes in all)
        7,                                                            // Sct 7 (offset 33)
        1,                                                            // Used (offset 34)
        0x78, 0x56, 0x34, 0x12,                                       // FileOfs 0x12345678 (offset 35)
        0x15, 0x03, 0x00, 0x00,                                       // FileSize 789 (offset 39)
        0xFE, 0xFF, 0xFF, 0xFF,                                       // EntryOfs -2 (offset 43)
    };
    static_assert(sizeof bytes == kHashEntrySize);
    THashEntry entry = DecodeHashEntry(bytes);
    EXPECT_EQ(entry.FileName, "GFX/A.TT");
    EXPECT_EQ(entry.Sct, 7);
    EXPECT_EQ(entry.Used, 1);
    EXPECT_EQ(entry.FileOfs, 0x12345678);
    EXPECT_EQ(entry.FileSize, 789);
    EXPECT_EQ(entry.EntryOfs, -2);
}

TEST(HashFileTest, NamesWithoutAZeroByteAreTakenWhole) {
    const std::string full(33, 'N');
    Bytes entry_bytes = EntryRecord(full, 255, 0, -1, 0x7FFFFFFF, 0);
    entry_bytes[0] = 'A';  // the name's last byte is directly followed by Sct
    THashEntry entry = DecodeHashEntry(entry_bytes.data());
    EXPECT_EQ(entry.FileName, "A" + std::string(32, 'N'));
    EXPECT_EQ(entry.Sct, 255);
    EXPECT_EQ(entry.Used, 0);
    EXPECT_EQ(entry.FileOfs, -1);
    EXPECT_EQ(entry.FileSize, 0x7FFFFFFF);

    const std::uint8_t index_bytes[] = {
        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',  // IndexName: 33 bytes, no zero
        'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
        'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '.',
        9,                                                      // IndexNumber 9 (offset 33)
    };
    static_assert(sizeof index_bytes == kHAGIndexSize);
    THAGIndex index = DecodeHAGIndex(index_bytes);
    EXPECT_EQ(index.IndexName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.");
    EXPECT_EQ(index.IndexNumber, 9);
}

TEST(HashFileTest, ArchiveNameKeepsEverythingUpToTheFirstDot) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC.DAT", "ABC.HAG"}, {"A.B.C", "A.HAG"}, {"NODOT", "HAG"},   {"", "HAG"},
        {".DAT", ".HAG"},       {"X.", "X.HAG"},    {"low.has", "low.HAG"},
    };
    for (const auto& [index_name, archive_name] : cases) EXPECT_EQ(ArchiveNameOf(index_name), archive_name) << index_name;
}

TEST(HashFileTest, IndexOffsetIsComputedIn64Bits) {
    EXPECT_EQ(HAGIndexOffset(0), 4);
    EXPECT_EQ(HAGIndexOffset(2), 98);
    EXPECT_EQ(HAGIndexOffset(0x7FFFFFFF), 4 + 47 * std::int64_t{0x7FFFFFFF});
    EXPECT_EQ(HAGIndexOffset(-1), -43);
    EXPECT_EQ(HAGIndexOffset(INT32_MIN), 4 + 47 * std::int64_t{INT32_MIN});
}

struct FirstPassCase {
    const char* name;
    Bytes file;
    bool accepted;
    std::string lines;  // after the two lines of the entry count
    TArchiveTable archives;
};

class ReadHashFileTest : public testing::TestWithParam<FirstPassCase> {};

TEST_P(ReadHashFileTest, ReportsTheIndexesAndFillsTheTable) {
    const FirstPassCase& c = GetParam();
    HashFile hash;
    hash.file = std::make_unique<MemoryInput>("t.has", c.file);
    testing::internal::CaptureStdout();
    bool accepted = ReadHashFile(hash);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(accepted, c.accepted);
    std::int32_t count = GetI32(c.file.data());
    EXPECT_EQ(out, std::to_string(count) + " entries (including empty ones) in hash file\n"
                       "Searching for HAG indexes ...\n" + c.lines);
    EXPECT_EQ(hash.archives, c.archives);
}

Bytes TwoEmptyEntries() { return Join({Count(2), EntryRecord("", 0, 0, 0, 0, 0), EntryRecord("", 0, 0, 0, 0, 0)}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadHashFileTest,
    testing::Values(
        FirstPassCase{"ExactlyTheEntryTableIsTooShort", TwoEmptyEntries(), false, "Error reading hash file\n", {}},
        FirstPassCase{"OneByteMoreHasNoIndex", Join({TwoEmptyEntries(), Bytes{0}}), true, "", {}},
        FirstPassCase{"NoEntriesOneIndex", Join({Count(0), IndexRecord("ABC.DAT", 2)}), true,
                      "Found HAG index #2: ABC.HAG\n", {"", "", "ABC.HAG"}},
        FirstPassCase{"ShortRemainderIgnored", Join({Count(0), IndexRecord("A.B.C", 0), Bytes(10, 'x')}), true,
                      "Found HAG index #0: A.HAG\n", {"A.HAG"}},
        FirstPassCase{"LaterRecordReplacesEarlier",
                      Join({TwoEmptyEntries(), IndexRecord("FIRST.X", 3), IndexRecord("NODOT", 9),
                            IndexRecord("SECOND.Y", 3)}),
                      true, "Found HAG index #3: FIRST.HAG\nFound HAG index #9: HAG\nFound HAG index #3: SECOND.HAG\n",
                      {"", "", "", "SECOND.HAG", "", "", "", "", "", "HAG"}},
        FirstPassCase{"NumbersWithoutASlotAreReportedOnly",
                      Join({Count(0), IndexRecord("TEN.X", 10), IndexRecord("MAX.X", 255), IndexRecord("ONE.X", 1)}),
                      true, "Found HAG index #10: TEN.HAG\nFound HAG index #255: MAX.HAG\nFound HAG index #1: ONE.HAG\n",
                      {"", "ONE.HAG"}},
        FirstPassCase{"HugeCountIsTooShortWithoutReadingOn", Join({Count(0x7FFFFFFF), Bytes(100, 0)}), false,
                      "Error reading hash file\n", {}}),
    [](const testing::TestParamInfo<FirstPassCase>& info) { return std::string(info.param.name); });

TEST(HashFileTest, CutOrNegativeCountsAreCheckedFailures) {
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes{}, "t.has: unexpected end of file"},
        {Bytes{1, 0, 0}, "t.has: unexpected end of file"},
        // The entry table would begin before the file does.
        {Join({Count(-1), Bytes(200, 0)}), "t.has: seek to a negative position"},
        {Join({Count(INT32_MIN), Bytes(200, 0)}), "t.has: seek to a negative position"},
    };
    for (const auto& [bytes, message] : cases) {
        HashFile hash;
        hash.file = std::make_unique<MemoryInput>("t.has", bytes);
        testing::internal::CaptureStdout();
        try {
            ReadHashFile(hash);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const CheckedError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST(HashFileTest, EveryCutAndEveryFlippedByteIsAnAnswerOrACheckedFailure) {
    const Bytes good = Join({Count(2), EntryRecord("A.TT", 1, 1, 0, 5, 0), EntryRecord("B", 0, 0, 0, 0, 0),
                             IndexRecord("ABC.DAT", 1), IndexRecord("DEF.DAT", 0)});
    std::vector<Bytes> variants;
    for (std::size_t length = 0; length <= good.size(); ++length) variants.emplace_back(good.begin(), good.begin() + static_cast<long>(length));
    for (std::size_t at = 0; at < good.size(); ++at) {
        variants.push_back(good);
        variants.back()[at] ^= 0x80;
    }
    testing::internal::CaptureStdout();
    for (const Bytes& bytes : variants) {
        HashFile hash;
        hash.file = std::make_unique<MemoryInput>("t.has", bytes);
        try {
            ReadHashFile(hash);
        } catch (const CheckedError&) {
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST(HashFileTest, ReadsEntriesOneAfterAnother) {
    MemoryInput input("t.has", Join({EntryRecord("ONE", 1, 1, 10, 20, 30), EntryRecord("TWO", 2, 0, 40, 50, 60),
                                     Bytes(46, 0)}));
    THashEntry first = ReadHashEntry(input);
    THashEntry second = ReadHashEntry(input);
    EXPECT_EQ(first.FileName, "ONE");
    EXPECT_EQ(first.EntryOfs, 30);
    EXPECT_EQ(second.FileName, "TWO");
    EXPECT_EQ(second.FileOfs, 40);
    EXPECT_EQ(input.Position(), 2 * kHashEntrySize);
    EXPECT_THROW(ReadHashEntry(input), CheckedError);  // one byte short of a third
}

}  // namespace
}  // namespace tharn
