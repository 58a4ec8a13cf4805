// SPDX-License-Identifier: MIT
// POSIX only: symbolic links, FIFOs and rlimits around the extraction (the Windows cases are in extraction_names_test.cpp)
// hagunpack run as a program: hash files and archives are written as bytes in
// a temporary directory laid out as
//   t.has   the hash file
//   arc/    the archive directory
//   work/   the current directory of the run, where the output tree grows
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/ByteOrder.h"
#include "e2e/LimitedRun.h"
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

// Every entry below root as it stands, links shown with their text and not
// followed.
std::vector<std::string> ListTreeWithLinks(const fs::path& root) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) relative += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) relative += "/";
        entries.push_back(relative);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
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
        // An entry of less than one block that the archive cuts short: its
        // one block cannot be read whole, so nothing of it is written.
        {"SHORT.BIN", Used("SHORT.BIN", 0, 29990, 100), "hagunpack: ../arc/ABC.HAG: unexpected end of file\n", 0},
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

// A write that fails half-way (here: past a file size limit, as on a full
// disk) stops the run; what was written of that file stays, as described.
TEST_F(HagunpackTest, AFailedWriteStopsTheRun) {
    WriteArchive("ABC.HAG", Pattern(100, 6));
    WriteHash(HashFile({Used("FULL.BIN", 0, 0, 100), Used("LATER", 0, 0, 1)}, {Index("ABC.DAT", 0)}));
    auto result = test::RunLimited("hagunpack", {"../t.has", "../arc"}, Work(), {.file_size = 60});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "hagunpack: ABC/FULL.BIN: file too large\n");
    EXPECT_EQ(result.out.substr(result.out.size() - 10), " FULL.BIN\n");
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "FULL.BIN"), Slice(Pattern(100, 6), 0, 60));
    EXPECT_FALSE(fs::exists(Work() / "ABC" / "LATER"));
}

// A symbolic link planted in the output tree is never written through: the
// entry is refused and counted as an error, its row listed as usual, and
// whatever the link points to stays as it was.
TEST_F(HagunpackTest, PlantedLinksAreRefusedAndTheirTargetsStayUntouched) {
    const Bytes victim = test::ToBytes("precious");
    fs::create_directories(Root() / "outside");
    test::WriteFileBytes(Root() / "outside" / "victim", victim);
    WriteArchive("ABC.HAG", Pattern(64, 1));
    WriteArchive("DEF.HAG", Pattern(64, 2));
    fs::create_directories(Work() / "ABC");
    fs::create_symlink("../../outside/victim", Work() / "ABC" / "AT_FILE");  // at an output file
    fs::create_symlink("../../outside/nothing", Work() / "ABC" / "DANGLING");
    fs::create_symlink("../../outside", Work() / "ABC" / "sub");           // at a folder on the way
    fs::create_symlink("../outside", Work() / "DEF");                       // at the base-name folder
    WriteHash(HashFile({Used("AT_FILE", 0, 0, 8), Used("DANGLING", 0, 0, 8), Used("sub\\victim", 0, 0, 8),
                        Used("victim", 1, 0, 8), Used("ANOTHER", 1, 8, 8), Used("FINE", 0, 8, 8)},
                       {Index("ABC.DAT", 0), Index("DEF.DAT", 1)}));
    auto result = Run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(result.out.find(kHeading)), std::string(kHeading) +
                                                                "       4        0   0         0        8 AT_FILE\n"
                                                                "      51        0   0         0        8 DANGLING\n"
                                                                "      98        0   0         0        8 sub\\victim\n"
                                                                "     145        0   1         0        8 victim\n"
                                                                "     192        0   1         8        8 ANOTHER\n"
                                                                "     239        0   0         8        8 FINE\n"
                                                                "6 files extracted, 5 errors occurred\n");
    EXPECT_EQ(test::ReadFileBytes(Root() / "outside" / "victim"), victim);
    EXPECT_EQ(test::ListTree(Root() / "outside"), std::vector<std::string>{"victim"});
    EXPECT_EQ(fs::read_symlink(Work() / "ABC" / "AT_FILE"), "../../outside/victim");
    EXPECT_EQ(fs::read_symlink(Work() / "DEF"), "../outside");
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "FINE"), Slice(Pattern(64, 1), 8, 8));
    EXPECT_EQ(ListTreeWithLinks(Root()),
              (std::vector<std::string>{"arc/", "arc/ABC.HAG", "arc/DEF.HAG", "outside/", "outside/victim", "t.has",
                                        "work/", "work/ABC/", "work/ABC/AT_FILE -> ../../outside/victim",
                                        "work/ABC/DANGLING -> ../../outside/nothing", "work/ABC/FINE",
                                        "work/ABC/sub -> ../../outside", "work/DEF -> ../outside"}));
}

// Files, FIFOs and hard links already at an output path are replaced (the
// old name removed first, as tar does), so a hard link never carries the
// new bytes into another file, and a FIFO never makes the run wait.
TEST_F(HagunpackTest, WhatStandsAtAnOutputPathIsReplacedNotWrittenThrough) {
    const Bytes other = test::ToBytes("other file");
    test::WriteFileBytes(Root() / "other", other);
    WriteArchive("ABC.HAG", Pattern(64, 1));
    fs::create_directories(Work() / "ABC" / "FOLDER");
    fs::create_hard_link(Root() / "other", Work() / "ABC" / "HARD");
    ASSERT_EQ(::mkfifo((Work() / "ABC" / "FIFO").c_str(), 0666), 0);
    test::WriteFileBytes(Work() / "ABC" / "OLD", Bytes(30000, 0xEE));
    WriteHash(HashFile({Used("HARD", 0, 0, 4), Used("FIFO", 0, 4, 4), Used("OLD", 0, 8, 4), Used("FOLDER", 0, 0, 4)},
                       {Index("ABC.DAT", 0)}));
    auto result = test::RunLimited("hagunpack", {"../t.has", "../arc"}, Work(), {});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1), "4 files extracted, 1 errors occurred\n");
    EXPECT_EQ(test::ReadFileBytes(Root() / "other"), other);
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "HARD"), Slice(Pattern(64, 1), 0, 4));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "FIFO"), Slice(Pattern(64, 1), 4, 4));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ABC" / "OLD"), Slice(Pattern(64, 1), 8, 4));
    EXPECT_TRUE(fs::is_directory(Work() / "ABC" / "FOLDER"));
}

// When the base-name folder is the archive folder, an entry must not replace
// the run's own hash file or archive (by name or through a hard link): it is
// counted as an error like a file that cannot be created.
TEST_F(HagunpackTest, OutputsNeverReplaceTheRunsOwnInputs) {
    fs::create_directories(Root() / "ABC");
    const Bytes archive = Pattern(64, 7);
    test::WriteFileBytes(Root() / "ABC" / "ABC.HAG", archive);
    const Bytes hash = HashFile({Used("t.has", 0, 0, 8), Used("ABC.HAG", 0, 8, 8), Used("link.has", 0, 16, 8),
                                 Used("link.hag", 0, 16, 8), Used("FINE", 0, 24, 8)},
                                {Index("ABC.DAT", 0)});
    test::WriteFileBytes(Root() / "ABC" / "t.has", hash);
    fs::create_hard_link(Root() / "ABC" / "t.has", Root() / "ABC" / "link.has");
    fs::create_hard_link(Root() / "ABC" / "ABC.HAG", Root() / "ABC" / "link.hag");
    auto result = test::RunProgram("hagunpack", {"ABC/t.has", "ABC"}, Root());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    const std::string listing = result.out.substr(result.out.find(kHeading));
    EXPECT_EQ(listing, std::string(kHeading) +
                           "       4        0   0         0        8 t.has\n"
                           "      51        0   0         8        8 ABC.HAG\n"
                           "      98        0   0        16        8 link.has\n"
                           "     145        0   0        16        8 link.hag\n"
                           "     192        0   0        24        8 FINE\n"
                           "5 files extracted, 4 errors occurred\n");
    EXPECT_EQ(test::ReadFileBytes(Root() / "ABC" / "t.has"), hash);
    EXPECT_EQ(test::ReadFileBytes(Root() / "ABC" / "ABC.HAG"), archive);
    EXPECT_EQ(test::ReadFileBytes(Root() / "ABC" / "FINE"), Slice(archive, 24, 8));
}

// A FIFO as the hash file or as an archive is a file that cannot be opened:
// the run goes on as described for one, and never waits for a writer.
TEST_F(HagunpackTest, FifosAsInputsAreFilesThatCannotBeOpened) {
    ASSERT_EQ(::mkfifo((Root() / "fifo.has").c_str(), 0666), 0);
    auto result = test::RunLimited("hagunpack", {"../fifo.has", "../arc"}, Work(), {});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, "");

    ASSERT_EQ(::mkfifo((Root() / "arc" / "ABC.HAG").c_str(), 0666), 0);
    WriteHash(HashFile({Used("A", 0, 0, 1)}, {Index("ABC.DAT", 0)}));
    result = test::RunLimited("hagunpack", {"../t.has", "../arc"}, Work(), {});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(result.out.find(kHeading)), std::string(kHeading) +
                                                                "       4        0   0         0        1 A\n"
                                                                "1 files extracted, 0 errors occurred\n");
    EXPECT_TRUE(test::ListTree(Work()).empty());
}

}  // namespace
}  // namespace tharn
