// SPDX-License-Identifier: MIT
#include "formats/HashFile.h"

#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/HashWriter.h"
#include "support/HashRecords.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::EntryRecord;
using test::Join;
using test::Le32Bytes;
using test::IndexRecord;

// Tests the decoding, stepwise reading and writing back of hash files. Such a file is a 4-byte
// entry count, that many 47-byte entries, then 34-byte archive records up to the end.
// HashFileReader walks it in two passes over one input: ReadEntryCount, FindHAGIndexes and
// NextHAGIndex for the archive records, then RestartEntries and NextEntry for the entries. Files
// that are cut short or have a negative count must end in a CheckedError. The small helpers here
// build such files as bytes in memory.
Bytes Count(std::int32_t entry_count) { return Le32Bytes(entry_count); }

// The 32-bit fields start at 35, 39 and 43, none a multiple of 4, and are little-endian: 0x15,
// 0x03 is 0x0315 = 789. EntryOfs is signed, so FE FF FF FF reads as -2.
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
    // Guards the hand-written table: one zero too few in the name would shift every field behind
    // it.
    static_assert(sizeof bytes == kHashEntrySize);
    THashEntry entry = DecodeHashEntry(bytes);
    EXPECT_EQ(entry.FileName.Text(), "GFX/A.TT");
    EXPECT_EQ(entry.FileName.Bytes()[9], 'j');  // kept for writing back
    EXPECT_EQ(entry.Sct, 7);
    EXPECT_EQ(entry.Used, 1);
    EXPECT_EQ(entry.FileOfs, 0x12345678);
    EXPECT_EQ(entry.FileSize, 789);
    EXPECT_EQ(entry.EntryOfs, -2);
}

// A name may fill all 33 bytes, so its text must end at the field's length as well as at a zero.
// Reading on to the next zero would take in Sct, which is 255 here.
TEST(HashFileTest, NamesWithoutAZeroByteAreTakenWhole) {
    const std::string full(33, 'N');
    Bytes entry_bytes = EntryRecord(full, 255, 0, -1, 0x7FFFFFFF, 0);
    entry_bytes[0] = 'A';  // the name's last byte is directly followed by Sct
    THashEntry entry = DecodeHashEntry(entry_bytes.data());
    EXPECT_EQ(entry.FileName.Text(), "A" + std::string(32, 'N'));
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
    EXPECT_EQ(index.IndexName.Text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.");
    EXPECT_EQ(index.IndexNumber, 9);
}

// The dot is kept and HAG is put behind it, so "A.B.C" gives "A.HAG". Without a dot nothing of the
// name is kept, and "NODOT" gives plain "HAG". Letter case is left alone.
TEST(HashFileTest, ArchiveNameKeepsEverythingUpToTheFirstDot) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC.DAT", "ABC.HAG"}, {"A.B.C", "A.HAG"}, {"NODOT", "HAG"},   {"", "HAG"},
        {".DAT", ".HAG"},       {"X.", "X.HAG"},    {"low.has", "low.HAG"},
    };
    for (const auto& [index_name, archive_name] : cases) EXPECT_EQ(ArchiveNameOf(index_name), archive_name) << index_name;
}

// The offset is 4 + 47 x count, so 2 entries give 98. The largest count gives 100931731413, far
// beyond 32 bits, and a count of -1 gives -43. A wrapped 32-bit product could pass for a valid
// position.
TEST(HashFileTest, IndexOffsetIsComputedIn64Bits) {
    EXPECT_EQ(HAGIndexOffset(0), 4);
    EXPECT_EQ(HAGIndexOffset(2), 98);
    EXPECT_EQ(HAGIndexOffset(0x7FFFFFFF), 4 + 47 * std::int64_t{0x7FFFFFFF});
    EXPECT_EQ(HAGIndexOffset(-1), -43);
    EXPECT_EQ(HAGIndexOffset(INT32_MIN), 4 + 47 * std::int64_t{INT32_MIN});
}

// The reader's steps over one file, written down as the calls give them.
std::string FirstPass(const Bytes& file) {
    MemoryInput input("t.has", file);
    HashFileReader reader(input);
    // The count has to be read first, because the place of the archive records follows from it.
    std::string steps = "count " + std::to_string(reader.ReadEntryCount());
    // False means that no byte lies behind the entry table, which is not the same as finding no
    // whole record there.
    if (!reader.FindHAGIndexes()) return steps + ", too short";
    // Ends when fewer than the 34 bytes of a record remain, so a remainder is dropped without an
    // error.
    while (std::optional<THAGIndex> index = reader.NextHAGIndex())
        steps += ", #" + std::to_string(index->IndexNumber) + " " + index->IndexName.Text();
    return steps;
}

// 4 + 2 x 47 = 98 bytes, which ends exactly where the archive records would begin.
Bytes TwoEmptyEntries() { return Join({Count(2), EntryRecord("", 0, 0, 0, 0, 0), EntryRecord("", 0, 0, 0, 0, 0)}); }

// Records come in file order, with repeated numbers and numbers above 9 included. Sorting them
// into slots is left to StoreArchiveName. At 98 bytes the file is too short, at 99 it is accepted
// but yields no record.
TEST(HashFileReaderTest, FirstPassGivesTheCountThenEachArchiveRecord) {
    const std::pair<Bytes, std::string> cases[] = {
        {TwoEmptyEntries(), "count 2, too short"},  // exactly the entry table
        {Join({TwoEmptyEntries(), Bytes{0}}), "count 2"},  // one byte more: no record
        {Join({Count(0), IndexRecord("ABC.DAT", 2)}), "count 0, #2 ABC.DAT"},
        {Join({Count(0), IndexRecord("A.B.C", 0), Bytes(10, 'x')}), "count 0, #0 A.B.C"},  // remainder ignored
        {Join({TwoEmptyEntries(), IndexRecord("FIRST.X", 3), IndexRecord("NODOT", 9), IndexRecord("SECOND.Y", 3)}),
         "count 2, #3 FIRST.X, #9 NODOT, #3 SECOND.Y"},
        {Join({Count(0), IndexRecord("TEN.X", 10), IndexRecord("MAX.X", 255)}), "count 0, #10 TEN.X, #255 MAX.X"},
        {Join({Count(0x7FFFFFFF), Bytes(100, 0)}), "count 2147483647, too short"},  // nothing read beyond the count
    };
    for (const auto& [file, steps] : cases) EXPECT_EQ(FirstPass(file), steps);
}

// The table has slots 0 to 9. FIRST.X and SECOND.Y share number 3, so the later one stays, and
// TEN.X with number 10 changes nothing.
TEST(HashFileReaderTest, ArchiveTableTakesTheLaterRecordAndSkipsNumbersWithoutASlot) {
    TArchiveTable archives;
    for (const THAGIndex& index : {THAGIndex{StoredName::FromText("FIRST.X"), 3}, THAGIndex{StoredName::FromText("NODOT"), 9},
                                   THAGIndex{StoredName::FromText("SECOND.Y"), 3}, THAGIndex{StoredName::FromText("TEN.X"), 10}})
        StoreArchiveName(archives, index);
    EXPECT_EQ(archives, (TArchiveTable{"", "", "", "SECOND.HAG", "", "", "", "", "", "HAG"}));
    // The archive name is returned even when its number has no slot.
    EXPECT_EQ(StoreArchiveName(archives, THAGIndex{StoredName::FromText("MAX.X"), 255}), "MAX.HAG");
}

// An entry with Used 0 is handed out like the others, and real_ofs is where the entry starts in
// the file: 4 for the first, 4 + 47 = 51 for the second.
TEST(HashFileReaderTest, SecondPassGivesEverySlotWithItsOffset) {
    MemoryInput input("t.has", Join({Count(2), EntryRecord("ONE", 1, 1, 10, 20, 30), EntryRecord("TWO", 2, 0, 40, 50, 60),
                                     IndexRecord("ABC.DAT", 1)}));
    HashFileReader reader(input);
    ASSERT_EQ(reader.ReadEntryCount(), 2);
    ASSERT_TRUE(reader.FindHAGIndexes());
    ASSERT_TRUE(reader.NextHAGIndex());
    ASSERT_FALSE(reader.NextHAGIndex());
    // Goes back from the end of the archive records to the start of the file and gives the count
    // again, leaving the input at the first entry.
    ASSERT_EQ(reader.RestartEntries(), 2);
    const HashEntrySlot first = reader.NextEntry();
    const HashEntrySlot second = reader.NextEntry();
    EXPECT_EQ(first.real_ofs, 4u);
    EXPECT_EQ(first.entry.FileName.Text(), "ONE");
    EXPECT_EQ(first.entry.EntryOfs, 30);
    EXPECT_EQ(second.real_ofs, 51u);
    EXPECT_EQ(second.entry.FileName.Text(), "TWO");
    EXPECT_EQ(second.entry.Used, 0);
    EXPECT_EQ(second.entry.FileOfs, 40);
}

// The first two files fail while the count is read. The others fail one step later, when a count
// of -1 puts the archive records at 4 - 47 = -43.
TEST(HashFileReaderTest, CutOrNegativeCountsAreCheckedFailuresAtTheirStep) {
    struct Case {
        Bytes file;
        std::string steps_before;  // what the steps gave before the failure
        std::string message;
    };
    const Case cases[] = {
        {Bytes{}, "", "t.has: unexpected end of file"},
        {Bytes{1, 0, 0}, "", "t.has: unexpected end of file"},
        // The entry table would begin before the file does.
        {Join({Count(-1), Bytes(200, 0)}), "count -1", "t.has: seek to a negative position"},
        {Join({Count(INT32_MIN), Bytes(200, 0)}), "count -2147483648", "t.has: seek to a negative position"},
    };
    for (const Case& c : cases) {
        MemoryInput input("t.has", c.file);
        HashFileReader reader(input);
        std::string steps;
        try {
            // If the count cannot be read, the assignment never happens and steps stays empty.
            // That is how the test tells which step failed.
            steps = "count " + std::to_string(reader.ReadEntryCount());
            reader.FindHAGIndexes();
            ADD_FAILURE() << "accepted " << c.file.size() << " bytes";
        } catch (const CheckedError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(steps, c.steps_before);
    }
}

// The count promises 3 entries, but after the first only 46 bytes follow, one short of an entry.
// The missing data is noticed by the NextEntry that needs it, not by RestartEntries, which here
// also works as the very first call.
TEST(HashFileReaderTest, AnEntryCutShortFailsAfterTheSlotsBeforeIt) {
    MemoryInput input("t.has", Join({Count(3), EntryRecord("ONE", 1, 1, 10, 20, 30), Bytes(46, 0)}));
    HashFileReader reader(input);
    ASSERT_EQ(reader.RestartEntries(), 3);
    EXPECT_EQ(reader.NextEntry().entry.FileName.Text(), "ONE");
    try {
        reader.NextEntry();
        ADD_FAILURE() << "read a cut entry";
    } catch (const CheckedError& error) {
        EXPECT_EQ(std::string(error.what()), "t.has: unexpected end of file");
    }
}

// Nothing is compared: the test passes if each variant is read or ends in a CheckedError. Any
// other exception leaves the loop and fails the test.
TEST(HashFileReaderTest, EveryCutAndEveryFlippedByteIsAnAnswerOrACheckedFailure) {
    const Bytes good = Join({Count(2), EntryRecord("A.TT", 1, 1, 0, 5, 0), EntryRecord("B", 0, 0, 0, 0, 0),
                             IndexRecord("ABC.DAT", 1), IndexRecord("DEF.DAT", 0)});
    std::vector<Bytes> variants;
    // The good file has 4 + 2 x 47 + 2 x 34 = 166 bytes. Lengths 0 to 166 are tried, so the uncut
    // file is among them.
    for (std::size_t length = 0; length <= good.size(); ++length) variants.emplace_back(good.begin(), good.begin() + static_cast<long>(length));
    for (std::size_t at = 0; at < good.size(); ++at) {
        variants.push_back(good);
        // Flipping the top bit matters most in the count: in its first byte 2 becomes 130, more
        // entries than the file has, and in its last byte the count turns negative.
        variants.back()[at] ^= 0x80;
    }
    for (const Bytes& bytes : variants) {
        MemoryInput input("t.has", bytes);
        HashFileReader reader(input);
        try {
            reader.ReadEntryCount();
            // A file too short for its count is a proper answer, so its second pass is left out.
            if (!reader.FindHAGIndexes()) continue;
            while (reader.NextHAGIndex()) {
            }
            for (std::int32_t slot = reader.RestartEntries(); slot > 0; --slot) reader.NextEntry();
        } catch (const CheckedError&) {
        }
    }
}

// Bytes after a name's zero are part of the record: a file read and written
// back unchanged is the same bytes.
TEST(HashFileReaderTest, RecordsReadAndWrittenBackAreTheSameBytes) {
    // The helper in test gives the 33 raw bytes of a name. Unqualified, StoredName would be the
    // type that the decoded records use.
    Bytes name_with_junk = test::StoredName("GFX/A.TT");
    name_with_junk[20] = 'j';  // after the zero at 8
    name_with_junk[32] = 0xFF;
    Bytes index_with_junk = test::StoredName("ABC.DAT");
    index_with_junk[30] = 'q';
    // The first entry is joined by hand to carry the altered name: Sct 3, Used 1, FileOfs -7,
    // FileSize 99, EntryOfs 5.
    Bytes file = Join({Count(2), name_with_junk, Bytes{3, 1}, Le32Bytes(-7), Le32Bytes(99), Le32Bytes(5),
                       EntryRecord(std::string(33, 'N'), 0, 0, 1, 2, 3), index_with_junk, Bytes{1}});
    MemoryInput input("t.has", file);
    HashFileReader reader(input);
    std::vector<THashEntry> entries;
    // ReadEntryCount leaves the input at the first entry, so the entries can also be read straight
    // away. FindHAGIndexes still finds the archive records afterwards.
    for (std::int32_t slot = reader.ReadEntryCount(); slot > 0; --slot) entries.push_back(reader.NextEntry().entry);
    ASSERT_TRUE(reader.FindHAGIndexes());
    std::vector<THAGIndex> indexes;
    while (std::optional<THAGIndex> index = reader.NextHAGIndex()) indexes.push_back(*index);

    EXPECT_EQ(entries[0].FileName.Text(), "GFX/A.TT");
    EXPECT_EQ(EncodeHashFile(entries, indexes), file);
    // A replace changes FileOfs and FileSize only.
    entries[0].FileOfs = 0x01020304;
    entries[0].FileSize = 6;
    Bytes replaced = file;
    // 4 bytes of count and 35 bytes into the entry: FileOfs of the first entry is at 39 in the
    // file, and FileSize follows at 43. The rest of the expected file is the original, so the junk
    // behind the names must survive the change.
    std::copy_n(Le32Bytes(0x01020304).begin(), 4, replaced.begin() + 4 + 35);
    std::copy_n(Le32Bytes(6).begin(), 4, replaced.begin() + 4 + 39);
    EXPECT_EQ(EncodeHashFile(entries, indexes), replaced);
}

// ReadHashEntry works on the bare input, without a reader or a count in front. Each call moves on
// by 47 bytes, which puts the position at 94 after two.
TEST(HashFileTest, ReadsEntriesOneAfterAnother) {
    MemoryInput input("t.has", Join({EntryRecord("ONE", 1, 1, 10, 20, 30), EntryRecord("TWO", 2, 0, 40, 50, 60),
                                     Bytes(46, 0)}));
    THashEntry first = ReadHashEntry(input);
    THashEntry second = ReadHashEntry(input);
    EXPECT_EQ(first.FileName.Text(), "ONE");
    EXPECT_EQ(first.EntryOfs, 30);
    EXPECT_EQ(second.FileName.Text(), "TWO");
    EXPECT_EQ(second.FileOfs, 40);
    EXPECT_EQ(input.Position(), 2 * kHashEntrySize);
    EXPECT_THROW(ReadHashEntry(input), CheckedError);  // one byte short of a third
}

}  // namespace
}  // namespace tharn
