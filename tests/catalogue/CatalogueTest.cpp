// SPDX-License-Identifier: MIT
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <thread>

#include "catalogue/GameFixture.h"
#include "common/CheckedError.h"

namespace tharn {
namespace {

using test::Bytes;
using test::ToBytes;

// Checks how a catalogue is read from a hash file and its archives, and how the entries in it are
// found and opened. Most tests write a small game into a folder of their own, open it and compare
// the listed entries or the bytes read through OpenEntry with what was written. The tests of
// damaged or odd hash files build the records by hand, because WriteGame works out offsets and
// counts itself and so cannot produce wrong ones. Files must be on disk before Open is called.
const std::vector<test::GameArchive> kArchives = {
    {0, "GLOBAL.000", "global.hag"},  // found regardless of case
    {1, "ROOMS.001", "Rooms.Hag"},
};

class CatalogueTest : public ::testing::Test {
protected:
    void Write(const std::vector<test::GameEntry>& entries, const std::vector<test::GameArchive>& archives = kArchives) {
        test::WriteGame(HashFile(), archives, entries);
    }
    std::string HashFile() const { return (dir_ / "tharn.has").string(); }
    // Reads the files afresh at each call, so a test may move or rewrite them and open again to
    // see the difference.
    Catalogue Open() {
        Result<Catalogue> opened = Catalogue::Open(HashFile());
        EXPECT_TRUE(opened) << opened.Refused().Message();
        return std::move(opened).Value();
    }
    // Asks for Size() bytes from the current position, so an input that was already read from has
    // to be moved back to 0 first. The check for the end shows that Size() covers all that the
    // input gives.
    static Bytes ReadAll(Input& input) {
        Bytes bytes(static_cast<std::size_t>(input.Size()));
        input.ReadExact(bytes.data(), bytes.size());
        EXPECT_TRUE(input.AtEnd());
        return bytes;
    }
    test::TempDir dir_;
};

TEST_F(CatalogueTest, ListsUsedSlotsWithTheirArchivesAndPlaces) {
    // The second entry is written with used set to 0. It is left out of the list but still takes
    // up its slot, so hall.def is entry 1 of the list and has slot 2.
    Write({{"gfx/walker.ss", 0, ToBytes("SPRITES")},
           {"deleted.tt", 0, ToBytes("GONE"), 0},
           {"hall.def", 1, ToBytes("scenefile v5_00")}});
    const Catalogue catalogue = Open();
    ASSERT_EQ(catalogue.Entries().size(), 2u);
    const CatalogueEntry& walker = catalogue.Entries()[0];
    EXPECT_EQ(walker.slot, 0u);
    EXPECT_EQ(walker.archive_number, 0);
    // The name comes from the index name GLOBAL.000 with its extension replaced, not from the file
    // on disk, which is global.hag here.
    EXPECT_EQ(walker.archive_name, "GLOBAL.HAG");
    EXPECT_EQ(walker.stored_name, "gfx/walker.ss");
    // WriteGame puts 3 bytes before each entry. Both walker.ss and hall.def are the first in their
    // archives, so both begin at 3.
    EXPECT_EQ(walker.offset, 3);
    EXPECT_EQ(walker.size, 7);
    EXPECT_EQ(walker.kind, GameFileKind::kSS);
    EXPECT_TRUE(walker.Available());
    const CatalogueEntry& hall = catalogue.Entries()[1];
    EXPECT_EQ(hall.slot, 2u);
    EXPECT_EQ(hall.ShownName(), "ROOMS.HAG:hall.def");
    EXPECT_EQ(hall.offset, 3);
}

TEST_F(CatalogueTest, OpensAnEntryAsItsOwnBytesWithoutUnpacking) {
    Write({{"a.cod", 0, ToBytes("FIRST")}, {"b.tt", 0, ToBytes("SECOND!")}, {"c.ss", 1, ToBytes("THIRD")}});
    const Catalogue catalogue = Open();
    // The later entry is opened first, so that neither input can depend on the archive being read
    // in order.
    Result<std::unique_ptr<Input>> opened_second = catalogue.OpenEntry(1);
    Result<std::unique_ptr<Input>> opened_first = catalogue.OpenEntry(0);
    ASSERT_TRUE(opened_first && opened_second);
    std::unique_ptr<Input> second = std::move(opened_second).Value();
    std::unique_ptr<Input> first = std::move(opened_first).Value();
    EXPECT_EQ(second->Name(), "GLOBAL.HAG:b.tt");
    // Two inputs over one archive read independently.
    EXPECT_EQ(second->ReadByte(), 'S');
    EXPECT_EQ(ReadAll(*first), ToBytes("FIRST"));
    // One byte has been read already; without going back, ReadAll would ask for 7 bytes where 6
    // are left.
    second->Seek(0);
    EXPECT_EQ(ReadAll(*second), ToBytes("SECOND!"));
    EXPECT_EQ(ReadAll(*catalogue.OpenEntry(2).Value()), ToBytes("THIRD"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "GLOBAL"));
}

// The atlas reads entries of one archive on several threads at once; each
// input reads its own bytes, whatever the others do meanwhile.
TEST_F(CatalogueTest, EntriesOfOneArchiveReadOnSeveralThreadsGiveTheirOwnBytes) {
    std::vector<test::GameEntry> entries;
    for (int i = 0; i < 8; ++i) {
        // The entries are 70000 to 76839 bytes long, and at any one position no two of them hold
        // the same byte: entry 0 begins 0, 31, 62 and entry 1 begins 1, 32, 63. A read that lands
        // in another entry therefore shows up.
        Bytes bytes(static_cast<std::size_t>(70000 + 977 * i));
        for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<std::uint8_t>(at * 31 + i);
        entries.push_back({"e" + std::to_string(i) + ".tt", 0, bytes});
    }
    Write(entries);
    const Catalogue catalogue = Open();
    // One counter for each thread, made before the threads start, so they need no lock to count.
    // The comparison at the end then also tells which entries went wrong.
    std::vector<int> mismatches(entries.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < entries.size(); ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                Result<std::unique_ptr<Input>> input = catalogue.OpenEntry(i);
                // A failed open counts as a mismatch too, and is tested first so that Value() is
                // not asked of a refusal.
                if (!input || ReadAll(*input.Value()) != entries[i].bytes) ++mismatches[i];
            }
        });
    // The threads use the catalogue, the entries and the counters by reference, so they must end
    // before the counters are read and before these go out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(entries.size(), 0));
}

TEST_F(CatalogueTest, AnEntryOutlivesItsCatalogue) {
    Write({{"a.cod", 0, ToBytes("FIRST")}});
    std::unique_ptr<Input> input;
    {
        const Catalogue catalogue = Open();
        // The catalogue is destroyed at the end of this block. The input has to keep for itself
        // whatever it needs to go on reading the archive.
        input = catalogue.OpenEntry(0).Value();
    }
    EXPECT_EQ(ReadAll(*input), ToBytes("FIRST"));
}

TEST_F(CatalogueTest, KindComesFromTheExtensionOrTheContent) {
    struct Case {
        const char* name;
        const char* content;
        GameFileKind kind;
    };
    // The content counts only where the extension names no kind, and its case is ignored, as
    // SceneFile shows. The word scene alone is not enough to make a scene. For dir.tt/blob the
    // extension of the folder must not be taken for that of the file.
    const Case cases[] = {
        {"ROOM.TT", "x", GameFileKind::kTT},           {"walker.Ss", "x", GameFileKind::kSS},
        {"walk.COD", "x", GameFileKind::kCOD},         {"rm1.def", "x", GameFileKind::kScene},
        {"other.has", "x", GameFileKind::kHash},       {"noext", "SceneFile v5_00", GameFileKind::kScene},
        {"hall.tt", "scenefile", GameFileKind::kTT},  // the extension decides where it names a kind
        {"readme.txt", "hello", GameFileKind::kOther},
        {"blob", "scene", GameFileKind::kOther},       {"dir.tt/blob", "", GameFileKind::kOther},
    };
    std::vector<test::GameEntry> entries;
    for (const Case& row : cases) entries.push_back({row.name, 0, ToBytes(row.content)});
    Write(entries);
    const Catalogue catalogue = Open();
    // Stops here if the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(catalogue.Entries().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(catalogue.Entries()[index].kind, cases[index].kind) << cases[index].name;
}

TEST_F(CatalogueTest, EntriesOfAMissingArchiveCarryTheReason) {
    // One entry for each outcome: archive 0 is there, archive 1 is named but its file is not
    // written, archive 7 could be named but is not, and 12 lies beyond the numbers an archive can
    // have. The catalogue still opens and lists all four.
    Write({{"a.tt", 0, ToBytes("A")}, {"b.tt", 1, ToBytes("B")}, {"c.tt", 7, ToBytes("C")}, {"d.tt", 12, ToBytes("D")}},
          {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.001", ""}});
    const Catalogue catalogue = Open();
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].Available());
    EXPECT_NE(entries[1].unavailable.find("ROOMS.HAG"), std::string::npos) << entries[1].unavailable;
    EXPECT_EQ(entries[2].unavailable, "the hash file names no archive #7");
    EXPECT_EQ(entries[3].unavailable, "archive #12 has no slot (0 to 9)");
    const Result<std::unique_ptr<Input>> missing = catalogue.OpenEntry(1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Reason(), entries[1].unavailable);
    // An index past the end of the list gives a refusal, not a read outside it.
    EXPECT_FALSE(catalogue.OpenEntry(99));
}

TEST_F(CatalogueTest, ArchivesMayLieInAFolderOfTheirOwn) {
    Write({{"a.tt", 0, ToBytes("A")}, {"b.tt", 1, ToBytes("B")}});
    std::filesystem::create_directories(dir_ / "archives");
    std::filesystem::rename(dir_ / "global.hag", dir_ / "archives" / "GLOBAL.hag");
    std::filesystem::rename(dir_ / "Rooms.Hag", dir_ / "archives" / "rooms.hag");
    // The folder is given without and with a slash at its end, and the files in it have other
    // cases than the names looked for.
    for (const std::string& folder : {(dir_ / "archives").string(), (dir_ / "archives").string() + "/"}) {
        Result<Catalogue> opened = Catalogue::Open(HashFile(), folder);
        ASSERT_TRUE(opened) << opened.Refused().Message();
        ASSERT_EQ(opened.Value().Entries().size(), 2u);
        Result<std::unique_ptr<Input>> b = opened.Value().OpenEntry(1);
        ASSERT_TRUE(b) << b.Reason();
        EXPECT_EQ(ReadAll(*b.Value()), ToBytes("B"));
    }
    // Beside the hash file there are none now.
    EXPECT_FALSE(Open().Entries()[0].Available());
}

TEST_F(CatalogueTest, FindsStoredNamesIgnoringCaseInAnyFolder) {
    Write({{"gfx/hall.tt", 0, ToBytes("A")}, {"HALL.TT", 1, ToBytes("B")}, {"rooms\\rm101.tt", 1, ToBytes("C")}});
    const Catalogue catalogue = Open();
    // Both entries end in hall.tt, and gfx/hall.tt comes first in the list, but entry 1 matches as
    // a whole and so wins over a match that leaves out a folder.
    EXPECT_EQ(catalogue.Find("hall.tt"), 1u);      // a whole name first
    EXPECT_EQ(catalogue.Find("GFX/Hall.tt"), 0u);
    EXPECT_EQ(catalogue.Find("RM101.TT"), 2u);     // any folder
    // No entry lies in a folder named other, so only the last part of the name decides.
    EXPECT_EQ(catalogue.Find("other\\rm101.tt"), 2u);
    EXPECT_EQ(catalogue.Find("rm102.tt"), std::nullopt);
}

TEST_F(CatalogueTest, HashFileFailuresAreResults) {
    Result<Catalogue> missing = Catalogue::Open((dir_ / "none.has").string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Refused().Message().find("none.has: "), std::string::npos);

    Bytes table_only;
    // The count and its one entry record are complete, but the file ends where the index records
    // of the archives should follow.
    PutI32(table_only, 1);
    const Bytes record = test::EntryRecord("a.tt", 0, 1, 0, 1, 0);
    table_only.insert(table_only.end(), record.begin(), record.end());
    test::WriteFileBytes(dir_ / "short.has", table_only);
    Result<Catalogue> short_file = Catalogue::Open((dir_ / "short.has").string());
    EXPECT_FALSE(short_file);
    EXPECT_EQ(short_file.Refused().Message(), (dir_ / "short.has").string() + ": Error reading hash file");
}

TEST_F(CatalogueTest, AHugeEntryCountIsRefusedBeforeAnythingIsAllocated) {
    Bytes hash;
    // The largest count a signed 32-bit field can hold, in a file of 200 bytes in all, which has
    // no room for that many records.
    PutI32(hash, 0x7FFFFFFF);
    hash.resize(200, 0);
    test::WriteFileBytes(HashFile(), hash);
    EXPECT_FALSE(Catalogue::Open(HashFile()));
    // Four bytes of 0xFF read as the count -1. This one is thrown as a CheckedError and does not
    // come back as a refused result.
    test::WriteFileBytes(HashFile(), Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});  // negative: the seek fails
    EXPECT_THROW(Catalogue::Open(HashFile()), CheckedError);
}

TEST_F(CatalogueTest, RangesOutsideTheArchiveNeverReadOutsideIt) {
    Bytes hash;
    PutI32(hash, 2);
    // The first record begins before the archive does; the second begins inside it but claims 1000
    // bytes.
    for (const Bytes& record : {test::EntryRecord("neg.tt", 0, 1, -5, 4, 0), test::EntryRecord("far.tt", 0, 1, 2, 1000, 0)})
        hash.insert(hash.end(), record.begin(), record.end());
    const Bytes index = test::IndexRecord("GLOBAL.000", 0);
    hash.insert(hash.end(), index.begin(), index.end());
    test::WriteFileBytes(HashFile(), hash);
    test::WriteFileBytes(dir_ / "GLOBAL.HAG", ToBytes("ABCDEF"));
    const Catalogue catalogue = Open();
    EXPECT_EQ(catalogue.Entries()[0].unavailable, "its offset or size is negative");
    Result<std::unique_ptr<Input>> far = catalogue.OpenEntry(1);
    ASSERT_TRUE(far);
    // The archive has 6 bytes and the entry begins at 2, so 4 are left. ReadAll takes its length
    // from Size(), so the input must report the 4 bytes, not the 1000 of the record.
    EXPECT_EQ(ReadAll(*far.Value()), ToBytes("CDEF"));  // ends where the archive does
}

}  // namespace
}  // namespace tharn
