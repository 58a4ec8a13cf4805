// SPDX-License-Identifier: MIT
// hagunpack run as a program: hash files and archives are written as bytes in
// a temporary directory laid out as
//   t.has   the hash file
//   arc/    the archive directory
//   work/   the current directory of the run, where the output tree grows
#include <filesystem>
#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "support/HashRecords.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr const char* kBanner = "Tharnwick Source file extractor\nearly alpha, use at your own risk ...\n";
constexpr const char* kHeading = " RealOfs EntryOfs Sct   FileOfs FileSize FileName\n";

constexpr auto* Entry = &test::EntryRecord;
constexpr auto* Index = &test::IndexRecord;

Bytes Used(const std::string& file_name, std::uint8_t sct, std::int32_t file_ofs, std::int32_t file_size) {
    return Entry(file_name, sct, 1, file_ofs, file_size, 0);
}

// Entry count, entry records, archive records.
Bytes HashFile(const std::vector<Bytes>& entries, const std::vector<Bytes>& indexes) {
    Bytes file;
    PutI32(file, static_cast<std::int32_t>(entries.size()));
    for (const Bytes& record : entries) file.insert(file.end(), record.begin(), record.end());
    for (const Bytes& record : indexes) file.insert(file.end(), record.begin(), record.end());
    return file;
}

// Archive bytes that differ from their neighbours, so a shifted copy shows.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>((k * 7 + seed + k / 251) & 0xFF);
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count));
}

class HagunpackTest : public testing::Test {
protected:
    HagunpackTest() {
        fs::create_directory(dir_ / "arc");
        fs::create_directory(dir_ / "work");
    }
    fs::path Root() const { return dir_.Path(); }
    fs::path Work() const { return dir_ / "work"; }
    void WriteArchive(const std::string& name, const Bytes& bytes) { test::WriteFileBytes(dir_ / "arc" / name, bytes); }
    void WriteHash(const Bytes& bytes) { test::WriteFileBytes(dir_ / "t.has", bytes); }
    test::RunResult Run(std::vector<std::string> arguments = {"../t.has", "../arc"}) {
        return test::RunProgram("hagunpack", arguments, Work());
    }

private:
    test::TempDir dir_;
};

TEST_F(HagunpackTest, FewerThanTwoArgumentsShowTheUsage) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"../t.has"}}) {
        auto result = Run(arguments);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, std::string(kBanner) + "Please specify hash file and path to HAG-files:\n"
                                                     "Usage: hagunpack <hash.has> <x:\\resource>\n");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

TEST_F(HagunpackTest, MissingDirectoryOrHashFileEndsQuietly) {
    WriteHash(HashFile({Used("A", 0, 0, 1)}, {Index("ABC.DAT", 0)}));
    WriteArchive("ABC.HAG", Bytes{1});
    const std::vector<std::vector<std::string>> cases = {
        {"../t.has", "../nothing"},     // no such directory
        {"../t.has", "../t.has"},       // a file, not a directory
        {"../t.has", ""},               // no name at all
        {"../none.has", "../arc"},      // no hash file
        {"../arc", "../arc"},           // a directory as the hash file
    };
    for (const auto& arguments : cases) {
        auto result = Run(arguments);
        EXPECT_EQ(result.exit_status, 0) << arguments[0] << " " << arguments[1];
        EXPECT_EQ(result.out, kBanner);
        EXPECT_EQ(result.err, "");
    }
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

TEST_F(HagunpackTest, HashFileWithoutRoomForIndexesEndsAfterItsMessage) {
    WriteHash(HashFile({Used("A", 0, 0, 1), Used("B", 0, 0, 1)}, {}));  // exactly 4 + 47 x 2 bytes
    auto result = Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, std::string(kBanner) + "2 entries (including empty ones) in hash file\n"
                                                 "Searching for HAG indexes ...\n"
                                                 "Error reading hash file\n");
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

TEST_F(HagunpackTest, CutHashFilesAreCheckedFailures) {
    struct Case {
        Bytes hash;
        std::string out;
        std::string err;
    };
    Bytes negative;
    PutI32(negative, -1);  // entry count -1: the table would end before the file starts
    negative.resize(200, 0);
    const Case cases[] = {
        {Bytes{}, kBanner, "hagunpack: ../t.has: unexpected end of file\n"},
        {Bytes{2, 0, 0}, kBanner, "hagunpack: ../t.has: unexpected end of file\n"},
        {negative,
         std::string(kBanner) + "-1 entries (including empty ones) in hash file\nSearching for HAG indexes ...\n",
         "hagunpack: ../t.has: seek to a negative position\n"},
    };
    for (const Case& c : cases) {
        WriteHash(c.hash);
        auto result = Run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

TEST_F(HagunpackTest, ListsEverySlotAndExtractsTheUsedOnes) {
    Bytes abc = Pattern(41000, 3);
    Bytes def = Pattern(100, 90);
    WriteArchive("abc.hag", abc);  // named ABC.HAG by the hash file
    WriteArchive("DEF.HAG", def);
    WriteHash(HashFile(
        {
            Entry("gfx/room.tt", 1, 1, 512, 789, 100),
            Entry("OLD.DAT", 5, 0, 77, 88, 101),        // an empty slot
            Entry("EMPTY.DAT", 1, 1, 41000, 0, 102),    // no data, at the archive's end
            Entry("FULL.BIN", 1, 1, 0, 20480, 103),     // one full block, then an empty one
            Entry("MORE.BIN", 1, 1, 1, 20481, 104),     // one full block, then one byte
            Entry("snd\\intro.raw", 2, 1, 10, 50, 105),  // into a subdirectory that exists
            Entry("nosub\\x", 2, 1, 0, 1, 106),          // a subdirectory that does not
            Entry("GONE.DAT", 3, 1, 0, 1, 107),         // its archive is not there
            Entry("NOSLOT.DAT", 4, 1, 0, 1, 108),       // no record named archive 4
            Entry("FAR.DAT", 12, 1, 0, 1, 109),         // no archive table slot
        },
        {Index("ABC.DAT", 1), Index("DEF.X", 2), Index("MISSING.DAT", 3), Index("SKIP.DAT", 12)}));
    fs::create_directories(Work() / "DEF" / "snd");
    fs::create_directories(Work() / "ABC");
    test::WriteFileBytes(Work() / "ABC" / "FULL.BIN", Bytes(30000, 0xEE));  // replaced

    auto result = Run({"../t.has", "../arc", "ignored"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, std::string(kBanner) +
                              "10 entries (including empty ones) in hash file\n"
                              "Searching for HAG indexes ...\n"
                              "Found HAG index #1: ABC.HAG\n"
                              "Found HAG index #2: DEF.HAG\n"
                              "Found HAG index #3: MISSING.HAG\n"
                              "Found HAG index #12: SKIP.HAG\n" +
                              kHeading +
                              "       4      100   1       512      789 gfx/room.tt\n"
                              "      51      101   5        77       88 <deleted entry>\n"
                              "      98      102   1     41000        0 EMPTY.DAT\n"
                              "     145      103   1         0    20480 FULL.BIN\n"
                              "     192      104   1         1    20481 MORE.BIN\n"
                              "     239      105   2        10       50 snd\\intro.raw\n"
                              "     286      106   2         0        1 nosub\\x\n"
                              "     333      107   3         0        1 GONE.DAT\n"
                              "     380      108   4         0        1 NOSLOT.DAT\n"
                              "     427      109  12         0        1 FAR.DAT\n"
                              "9 files extracted, 1 errors occurred\n");
    // The tree grows in the current directory only.
    EXPECT_EQ(test::ListTree(Root()),
              (std::vector<std::string>{"arc/", "arc/DEF.HAG", "arc/abc.hag", "t.has", "work/", "work/ABC/",
                                        "work/ABC/EMPTY.DAT", "work/ABC/FULL.BIN", "work/ABC/MORE.BIN",
                                        "work/ABC/gfx_room.tt", "work/DEF/", "work/DEF/snd/", "work/DEF/snd/intro.raw"}));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "gfx_room.tt"), Slice(abc, 512, 789));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "EMPTY.DAT"), Bytes{});
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "FULL.BIN"), Slice(abc, 0, 20480));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "MORE.BIN"), Slice(abc, 1, 20481));
    EXPECT_EQ(test::ReadFileBytes(Work() / "DEF" / "snd" / "intro.raw"), Slice(def, 10, 50));
}

TEST_F(HagunpackTest, AllEmptySlotsGiveRowsAndAZeroSummary) {
    WriteHash(HashFile({Entry("A", 0, 0, 0, 0, 0), Entry("", 0, 0, -1, -1, -1)}, {Index("ABC.D", 0)}));
    WriteArchive("ABC.HAG", Bytes(10, 1));
    auto result = Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, std::string(kBanner) +
                              "2 entries (including empty ones) in hash file\n"
                              "Searching for HAG indexes ...\n"
                              "Found HAG index #0: ABC.HAG\n" +
                              kHeading +
                              "       4        0   0         0        0 <deleted entry>\n"
                              "      51       -1   0        -1       -1 <deleted entry>\n"
                              "0 files extracted, 0 errors occurred\n");
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

TEST_F(HagunpackTest, NothingIsWrittenOutsideTheBaseDirectory) {
    const std::string probe = "/tharn-hag-probe";
    ASSERT_FALSE(fs::exists(probe));
    WriteArchive("ABC.HAG", Pattern(64, 1));
    WriteArchive("HAG", Pattern(64, 2));               // the archive of a name without a dot
    WriteArchive(".HAG", Pattern(64, 3));              // nothing before the dot
    fs::create_directories(Root() / "arc" / probe.substr(1));
    WriteArchive(probe.substr(1) + ".HAG", Pattern(64, 4));  // reached through "arc//tharn-hag-probe.HAG"
    WriteHash(HashFile(
        {
            Used("..\\escaped", 0, 0, 8),
            Used("..\\..\\escaped", 0, 0, 8),
            Used("sub\\..\\..\\escaped", 0, 0, 8),
            Used("..", 0, 0, 8),
            Used("\\escaped", 0, 0, 8),
            Used("x", 1, 0, 8),           // empty base name: would be "/x"
            Used("y", 2, 0, 8),           // empty base name
            Used("z", 3, 0, 8),           // base name at the root
            Used("NEGATIVE", 0, 0, -1),   // no data to copy
            Used("../flat", 0, 4, 8),     // "/" never separates: stays inside
        },
        {Index("ABC.DAT", 0), Index("NODOT", 1), Index(".DAT", 2), Index(probe + ".DAT", 3)}));
    auto result = Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    std::string out = result.out;
    EXPECT_EQ(out.substr(out.rfind("     380")),
              "     380        0   0         0       -1 NEGATIVE\n"
              "     427        0   0         4        8 ../flat\n"
              "10 files extracted, 9 errors occurred\n");
    EXPECT_NE(out.find("     192        0   0         0        8 \\escaped\n"), std::string::npos);
    EXPECT_EQ(test::ListTree(Root()),
              (std::vector<std::string>{"arc/", "arc/.HAG", "arc/ABC.HAG", "arc/HAG", "arc/tharn-hag-probe.HAG",
                                        "arc/tharn-hag-probe/", "t.has", "work/", "work/ABC/", "work/ABC/.._flat"}));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / ".._flat"), Slice(Pattern(64, 1), 4, 8));
    EXPECT_FALSE(fs::exists(probe));
}

TEST_F(HagunpackTest, RefusedEntriesStillCreateTheirBaseDirectory) {
    // The directory comes with every used entry whose archive opened, before
    // the output file is refused.
    WriteArchive("ABC.HAG", Pattern(16, 1));
    WriteArchive("DEF.HAG", Pattern(16, 2));
    WriteArchive("GHI.HAG", Pattern(16, 3));
    WriteHash(HashFile({Used("..\\up", 0, 0, 4), Used("NEGATIVE", 1, 0, -1), Used("\\root", 2, 0, 4),
                        Used("MISSING", 3, 0, 4)},
                       {Index("ABC.DAT", 0), Index("DEF.DAT", 1), Index("GHI.DAT", 2), Index("JKL.DAT", 3)}));
    auto result = Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    std::string out = result.out;
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "4 files extracted, 3 errors occurred\n");
    EXPECT_EQ(test::ListTree(Work()), (std::vector<std::string>{"ABC/", "DEF/", "GHI/"}));
}

TEST_F(HagunpackTest, FailedReadsSeeksAndWritesStopTheRun) {
    struct Case {
        const char* name;
        Bytes entry;
        std::string err;
        std::size_t left_on_disk;  // bytes of the partly written file
    };
    const Case cases[] = {
        // The archive ends within the second block; the message names the
        // archive as formed, not as found on disk.
        {"CUT.BIN", Used("CUT.BIN", 0, 0, 40000), "hagunpack: ../arc/ABC.HAG: unexpected end of file\n", 20480},
        {"NEG.BIN", Used("NEG.BIN", 0, -5, 1), "hagunpack: ../arc/ABC.HAG: seek to a negative position\n", 0},
        {"PAST.BIN", Used("PAST.BIN", 0, 30001, 0), "hagunpack: ../arc/ABC.HAG: seek past the end of the file\n", 0},
    };
    WriteArchive("abc.hag", Pattern(30000, 5));
    for (const Case& c : cases) {
        WriteHash(HashFile({Used("OK", 0, 0, 3), c.entry, Used("LATER", 0, 0, 1)}, {Index("ABC.DAT", 0)}));
        auto result = Run();
        EXPECT_EQ(result.exit_status, 1) << c.name;
        EXPECT_EQ(result.err, c.err);
        // The failing entry's row is the last line: no summary.
        std::string out = result.out;
        std::string last_row = out.substr(out.rfind("      51"));
        EXPECT_EQ(last_row.substr(last_row.size() - std::string(c.name).size() - 2), std::string(" ") + c.name + "\n");
        fs::path partial = Work() / "ABC" / c.name;
        ASSERT_TRUE(fs::exists(partial)) << c.name;
        EXPECT_EQ(fs::file_size(partial), c.left_on_disk);
        EXPECT_EQ(test::ReadFileBytes(partial), Slice(Pattern(30000, 5), 0, c.left_on_disk));
        EXPECT_FALSE(fs::exists(Work() / "ABC" / "LATER"));
    }
}

TEST_F(HagunpackTest, AFailedWriteStopsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_directories(Work() / "ABC");
    fs::create_symlink("/dev/full", Work() / "ABC" / "FULL.BIN");
    WriteArchive("ABC.HAG", Pattern(100, 6));
    WriteHash(HashFile({Used("FULL.BIN", 0, 0, 100)}, {Index("ABC.DAT", 0)}));
    auto result = Run();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "hagunpack: ABC/FULL.BIN: no space left on device\n");
    EXPECT_EQ(result.out.substr(result.out.size() - 10), " FULL.BIN\n");
}

}  // namespace
}  // namespace tharn
