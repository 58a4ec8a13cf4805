// SPDX-License-Identifier: MIT
// POSIX only: plants symbolic links and runs under rlimits (LimitedRun)
// tharn hag list, extract, replace and compact run as a program, on sets built with
// the hash writer in a temporary folder laid out as
//   arc/    the hash file t.has and the archives
//   work/   the current folder of the run
// and on the sample game.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/Windows1252.h"
#include "e2e/KilledRun.h"
#include "e2e/LimitedRun.h"
#include "formats/HashWriter.h"
#include "mod/ModFile.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Bytes that differ from their neighbours and from another seed's, so a
// shifted or mixed-up copy shows.
Bytes Pattern(std::size_t size, unsigned seed) {
    // The factor 7 is odd, so the low byte of k * 7 alone would repeat after 256 bytes; the k /
    // 251 term breaks that. With seed 1, byte 0 is 13 and byte 1 is 20, while byte 256 is 14 and
    // not 13 again. A copy shifted by one whole period therefore still compares unequal.
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>((k * 7 + seed * 13 + k / 251) & 0xFF);
    return bytes;
}

// Built from iterators, not from a C string, so zero bytes in a pattern are kept. Snapshot stores
// contents the same way, which makes the two comparable.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The third argument is a count, not an end position. Nothing is checked here: offset + count must
// not pass the end of bytes.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count));
}

// Everything below root: each file's bytes, each folder as "/", each link as
// "-> TARGET"; links are not followed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // The map sorts by path, so two snapshots compare equal whatever order the disk lists its
    // folders in.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The path is made relative by its text alone, so a link on the way is not resolved and
        // keeps its own name in the map.
        const std::string relative = entry.path().lexically_relative(root).string();
        // The link test has to come first: is_directory and reading the file both follow a link,
        // so a link to a folder would otherwise be recorded as that folder.
        if (entry.is_symlink()) tree[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) tree[relative] = "/";
        else {
            const Bytes bytes = test::ReadFileBytes(entry.path());
            tree[relative] = std::string(bytes.begin(), bytes.end());
        }
    }
    return tree;
}

// Base fixture: every test gets its own temporary folder, and the relative paths handed to the
// program (../arc, ../new, out) are read from work/, because Tharn runs it there.
class HagCommandsTest : public testing::Test {
protected:
    // Only arc/ and work/ are made. work/out is left to the program, so a test can tell from its
    // absence that a run stopped before writing.
    HagCommandsTest() {
        fs::create_directory(dir_ / "arc");
        fs::create_directory(dir_ / "work");
    }
    fs::path Root() const { return dir_.Path(); }
    fs::path Arc() const { return dir_ / "arc"; }
    fs::path Work() const { return dir_ / "work"; }

    // The hash file as arc/t.has and each archive under its file name, or
    // under the name on_disk gives it.
    void WriteSet(const HagCatalogue& catalogue, const std::map<std::string, std::string>& on_disk = {}) {
        test::WriteFileBytes(Arc() / "t.has", catalogue.HashFileBytes());
        for (const auto& archive : catalogue.Archives()) {
            // The key is the archive's file name as the catalogue gives it (ROOMS.HAG), not the
            // .DAT name passed to AddArchive. An archive without an entry in on_disk keeps its own
            // name.
            auto renamed = on_disk.find(archive.FileName);
            test::WriteFileBytes(Arc() / (renamed == on_disk.end() ? archive.FileName : renamed->second), archive.Bytes);
        }
    }
    test::RunResult Tharn(std::vector<std::string> arguments) {
        return test::RunProgram("tharn", arguments, Work());
    }
    // Extracts into work/out. What is in more goes after the fixed arguments, so it can hold
    // patterns as well as options such as -q.
    test::RunResult Extract(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"hag", "extract", "../arc/t.has", "../arc", "-C", "out"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Tharn(arguments);
    }

    test::TempDir dir_;
};

TEST_F(HagCommandsTest, APatternThatMatchesNoEntryIsAnError) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    catalogue.AddFile(0, "gfx/walker.ss", Pattern(10, 1));
    WriteSet(catalogue);
    for (const std::vector<std::string>& patterns :
         {std::vector<std::string>{"nothing"}, std::vector<std::string>{"gfx/*", "nothing"}}) {
        const test::RunResult run = Extract(patterns);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, "tharn: nothing: no entry matches this pattern\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(Work() / "out"));
    }
}

// --- list ----------------------------------------------------------------------

TEST_F(HagCommandsTest, ListJsonIsTheWritersRecords) {
    HagCatalogue catalogue;
    // Numbers 0 and 3 leave a gap, so an archive's number differs from its position among the
    // records. Code that used the number as an index would miss ROOMS.
    catalogue.AddArchive(0, "GLOBAL.DAT");
    catalogue.AddArchive(3, "ROOMS.DAT");
    catalogue.AddFile(3, "hall.def", Pattern(10, 1), 5);
    // An empty slot can still hold the name and size of an entry that was there. With --all the
    // listing has to print these leftovers as stored.
    THashEntry left_over;
    left_over.FileName = StoredName::FromText("gone.tt");
    left_over.FileSize = 99;
    catalogue.AddEmptySlot(left_over);
    catalogue.AddFile(0, "gfx/walker.ss", Pattern(300, 2), -7);
    // The byte C4 is a letter in Windows-1252 but no UTF-8 by itself, so the listing must convert
    // the name before it can stand in JSON.
    catalogue.AddFile(3, "rooms\\B\xC4R.tt", Pattern(20, 3));
    WriteSet(catalogue);

    for (const bool all : {false, true}) {
        std::vector<std::string> arguments = {"hag", "list", "../arc/t.has", "--json"};
        if (all) arguments.push_back("--all");
        const test::RunResult run = Tharn(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.out.back(), '\n');
        const nlohmann::json listed = nlohmann::json::parse(run.out);
        // next counts the listed objects, slot counts the table. Without --all the empty slot 1 is
        // skipped, so objects 0, 1 and 2 must carry the slot numbers 0, 2 and 3: the numbers keep
        // their gaps and are not renumbered.
        std::size_t next = 0;
        for (std::size_t slot = 0; slot < catalogue.Slots().size(); ++slot) {
            const THashEntry& entry = catalogue.Slots()[slot];
            if (entry.Used == 0 && !all) continue;
            // Fatal on purpose of the index below: going on with too short a list would read past
            // its end.
            ASSERT_LT(next, listed.size());
            const nlohmann::json& object = listed[next++];
            EXPECT_EQ(object["slot"], slot);
            // The "used" key is present only with --all; without it, every listed entry is a used
            // one and the key would say nothing.
            EXPECT_EQ(object.contains("used"), all);
            if (all) {
                EXPECT_EQ(object["used"], entry.Used != 0);
            }
            EXPECT_EQ(object["archive"], entry.Sct == 0 ? "GLOBAL.HAG" : "ROOMS.HAG");
            EXPECT_EQ(object["number"], entry.Sct);
            EXPECT_EQ(object["name"], Windows1252ToUtf8(entry.FileName.Text()));
            EXPECT_EQ(object["offset"], entry.FileOfs);
            EXPECT_EQ(object["size"], entry.FileSize);
            EXPECT_EQ(object["entry_ofs"], entry.EntryOfs);
        }
        // The loop above notices missing objects; this notices extra ones after the last expected
        // slot.
        EXPECT_EQ(next, listed.size());
    }
}

TEST_F(HagCommandsTest, ListTextOfTheSampleNamesItsEntries) {
    const test::RunResult run = Tharn({"hag", "list", THARN_SOURCE_DIR "/samples/tharn.has"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The columns are as wide as their widest value (art/tower.tt's 351056).
    EXPECT_NE(run.out.find("Slot  Archive     Offset    Size  Name\n"), std::string::npos) << run.out;
    // Numbers are set to the right. The size column is six wide because of 351056, so 5140 gets
    // two spaces of padding besides the two that part the columns.
    EXPECT_NE(run.out.find("   5  GLOBAL.HAG       0    5140  gfx/walker.ss\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("oldwalk"), std::string::npos) << "an empty slot is listed only with --all";
}

TEST_F(HagCommandsTest, ListOfAShortHashFileFails) {
    // The count, stored low byte first, promises two entries, but the file ends right after it.
    test::WriteFileBytes(Arc() / "t.has", {2, 0, 0, 0});
    const test::RunResult run = Tharn({"hag", "list", "../arc/t.has"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tharn: ../arc/t.has: too short for its entry table\n");
}

// A stored name is a stranger's bytes: a line break or an escape sequence in
// it shows as \xHH in the rows and in the error lines, never as itself; a
// byte that decodes to a C1 control shows as that byte.
TEST_F(HagCommandsTest, ControlCharactersOfNamesAreEscapedInRowsAndErrors) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    catalogue.AddArchive(1, "GONE\x1B.DAT");
    catalogue.AddFile(0, "a\nfake row", Pattern(10, 1));
    catalogue.AddFile(1, "x\x1B[2Jy\x81", Pattern(10, 2));
    WriteSet(catalogue);
    // With the archive gone, extracting its entry must fail, and the error line then has to show
    // both odd names: the archive's and the entry's.
    fs::remove(Arc() / "GONE\x1B.HAG");

    const test::RunResult list = Tharn({"hag", "list", "../arc/t.has"});
    ASSERT_EQ(list.exit_status, 0) << list.err;
    // Only the control bytes are replaced; the printable "[2J" after the escape byte stays. Column
    // widths are counted on the escaped text: GONE\x1B.HAG takes 12 characters, so the header pads
    // "Archive" to 12 as well.
    EXPECT_EQ(list.out,
              "Slot  Archive       Offset  Size  Name\n"
              "   0  A.HAG              0    10  a\\x0Afake row\n"
              "   1  GONE\\x1B.HAG       0    10  x\\x1B[2Jy\\x81\n");

    const test::RunResult extract = Extract({"-q"});
    EXPECT_EQ(extract.exit_status, 1);
    EXPECT_EQ(extract.err,
              "tharn: GONE\\x1B.HAG:x\\x1B[2Jy\\x81: cannot open archive ../arc/GONE\\x1B.HAG: no such file or directory\n");
    // Escaping is for display only. On disk the file has a real line break in its name.
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/A/a\nfake row"), Pattern(10, 1)) << "the file keeps its name";
}

// A checked failure names its file as tharn names every file a file named:
// an archive whose name holds an escape sequence shows it escaped.
TEST_F(HagCommandsTest, ACheckedFailureShowsTheArchivesNameEscaped) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "E\x1B[2J.DAT");
    catalogue.AddFile(0, "one", Pattern(10, 1));
    WriteSet(catalogue);
    test::WriteFileBytes(Work() / "data", Pattern(20, 2));
    // A folder already bears the name the new archive needs, so the write fails at that file and
    // the message has to name it.
    fs::create_directories(Root() / "new" / "E\x1B[2J.HAG");  // a folder where the new archive goes
    const test::RunResult run = Tharn({"hag", "replace", "../arc/t.has", "../arc", "-o", "../new", "one=data"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("E\\x1B[2J.HAG"), std::string::npos) << run.err;
    // The check above finds the escaped form; this one makes sure the raw escape byte does not
    // also turn up elsewhere in the message, for example in a path.
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
}

// --- extract -------------------------------------------------------------------

TEST_F(HagCommandsTest, ExtractsNestedNamesIntoFolders) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "GLOBAL.DAT");
    catalogue.AddArchive(1, "ROOMS.DAT");
    // Number 2 has a byte above 127 in its archive name, which becomes the name of the folder its
    // entries go to. The expected tree shows that folder in UTF-8, as C3 84.
    catalogue.AddArchive(2, "R\xC4UME.DAT");
    catalogue.AddFile(0, "gfx/walker.ss", Pattern(5000, 1));
    // Entries of archive 2 come before those of archive 1 in the table, so the extractor has to
    // change archives back and forth in slot order or group the slots itself; the result must be
    // the same.
    catalogue.AddFile(2, "x", Pattern(1, 5));
    catalogue.AddFile(1, "rooms\\hall\\hall.tt", Pattern(70000, 2));
    catalogue.AddEmptySlot();
    // An entry of no bytes still makes a file, an empty one, and counts as extracted: with it the
    // total is five, while the empty slot before it adds nothing.
    catalogue.AddFile(1, "top.def", Pattern(0, 3));
    catalogue.AddFile(1, "B\xC4R.txt", Pattern(3, 4));
    WriteSet(catalogue, {{"ROOMS.HAG", "rooms.hag"}});  // found regardless of case

    const test::RunResult run = Extract();
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "5 files extracted\n");
    EXPECT_EQ(run.err, "");
    // The folder takes its name from the archive record without the extension, not from the disk:
    // the file found is rooms.hag, yet its folder is ROOMS. Separators of either kind in a stored
    // name become folder levels.
    const std::map<std::string, std::string> expected = {
        {"R\xC3\x84UME", "/"},
        {"R\xC3\x84UME/x", Text(Pattern(1, 5))},
        {"GLOBAL", "/"},
        {"GLOBAL/gfx", "/"},
        {"GLOBAL/gfx/walker.ss", Text(Pattern(5000, 1))},
        {"ROOMS", "/"},
        {"ROOMS/rooms", "/"},
        {"ROOMS/rooms/hall", "/"},
        {"ROOMS/rooms/hall/hall.tt", Text(Pattern(70000, 2))},
        {"ROOMS/top.def", ""},
        {"ROOMS/B\xC3\x84R.txt", Text(Pattern(3, 4))},
    };
    EXPECT_EQ(Snapshot(Work() / "out"), expected);
}

// -C DIR is created when missing, with every level on the way (mkdir -p),
// whether the path is relative or absolute and with or without a last "/".
TEST_F(HagCommandsTest, ExtractCreatesTheWholePathOfDir) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    catalogue.AddFile(0, "gfx/one", Pattern(10, 1));
    WriteSet(catalogue);
    // The three paths share no folder, so no run can profit from a level that an earlier one made.
    // They cover a plain relative path, one with a doubled and a trailing slash, and an absolute
    // one.
    for (const std::string& dir : {std::string("a/b/c"), std::string("x//y/z/"), (Root() / "abs/p/q").string()}) {
        SCOPED_TRACE(dir);
        const test::RunResult run =
            Tharn({"hag", "extract", "../arc/t.has", "../arc", "-C", dir});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, "1 file extracted\n");
        EXPECT_EQ(test::ReadFileBytes(fs::path(dir).is_absolute() ? fs::path(dir) / "A/gfx/one" : Work() / dir / "A/gfx/one"),
                  Pattern(10, 1));
    }
    // A file on the way is no folder: the run fails before it writes.
    test::WriteFileText(Work() / "plain", "x");
    // plain is a regular file, so plain/b cannot be made under it. The error gives the whole path
    // from -C and not just the level that failed.
    const test::RunResult blocked = Tharn({"hag", "extract", "../arc/t.has", "../arc", "-C", "plain/b", "-q"});
    EXPECT_EQ(blocked.exit_status, 1);
    EXPECT_EQ(blocked.err, "tharn: plain/b: cannot open folder: not a directory\n");
}

TEST_F(HagCommandsTest, PatternsSelectByStoredName) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    for (const char* name : {"gfx/walker.ss", "gfx/door.ss", "hall.TT", "hall.def", "x/y/deep.tt"})
        catalogue.AddFile(0, name, Pattern(10, 1));
    WriteSet(catalogue);
    struct Case {
        std::vector<std::string> patterns;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"*.tt"}, {"A/hall.TT", "A/x/y/deep.tt"}},  // case ignored, * crosses /
        {{"GFX/*"}, {"A/gfx/door.ss", "A/gfx/walker.ss"}},
        {{"hall.??*", "*walk*"}, {"A/gfx/walker.ss", "A/hall.TT", "A/hall.def"}},
        // "\\" separates folders as "/" does, on every system.
        {{"gfx\\*"}, {"A/gfx/door.ss", "A/gfx/walker.ss"}},
        {{"X\\Y\\deep.TT", "gfx\\door.SS"}, {"A/gfx/door.ss", "A/x/y/deep.tt"}},
    };
    for (const Case& c : cases) {
        // Files left by the case before would otherwise be counted among those of this one.
        fs::remove_all(Work() / "out");
        const test::RunResult run = Extract(c.patterns);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, std::to_string(c.files.size()) + " files extracted\n");
        std::vector<std::string> files;
        // Folders are dropped by their "/" mark. No file can be mistaken for one here, since each
        // holds ten bytes.
        for (const auto& [path, content] : Snapshot(Work() / "out"))
            if (content != "/") files.push_back(path);
        EXPECT_EQ(files, c.files) << c.patterns.front();
    }
}

TEST_F(HagCommandsTest, MissingArchiveAndDataOutsideTheArchiveFailTheirEntries) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    catalogue.AddArchive(1, "GONE.DAT");
    catalogue.AddFile(0, "good", Pattern(100, 1));
    catalogue.AddFile(1, "lost", Pattern(10, 2));
    WriteSet(catalogue);
    fs::remove(Arc() / "GONE.HAG");
    Bytes hash = catalogue.HashFileBytes();
    // Two more slots in A.HAG: one reaching past its end, one of negative size.
    std::vector<THashEntry> slots = catalogue.Slots();
    // A.HAG holds 100 bytes. Data from 50 with a size of 51 would end at 101, one byte past the
    // end, which is the smallest overrun.
    THashEntry past = slots[0];
    past.FileName = StoredName::FromText("past");
    past.FileOfs = 50;
    past.FileSize = 51;
    // A negative size would pass a test of offset + size against the end (0 - 1 is below 100), so
    // it needs a check of its own.
    THashEntry negative = slots[0];
    negative.FileName = StoredName::FromText("negative");
    negative.FileSize = -1;
    slots.push_back(past);
    slots.push_back(negative);
    slots.push_back(slots[0]);
    // The slot repeats the name good, but there is no archive to look in. The error can only call
    // it by its number, "archive #7".
    slots.back().Sct = 7;  // no archive record names 7
    test::WriteFileBytes(Arc() / "t.has",
                         EncodeHashFile(slots, {THAGIndex{StoredName::FromText("A.DAT"), 0},
                                                THAGIndex{StoredName::FromText("GONE.DAT"), 1}}));

    // One failure does not end the run: the good entry is written, the other four are reported in
    // slot order, and the exit status is 1 because some failed.
    const test::RunResult run = Extract();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "1 file extracted, 4 failed\n");
    EXPECT_EQ(run.err,
              "tharn: GONE.HAG:lost: cannot open archive ../arc/GONE.HAG: no such file or directory\n"
              "tharn: A.HAG:past: data at 50 (51 bytes) reach outside the archive (100 bytes)\n"
              "tharn: A.HAG:negative: data at 0 (-1 bytes) reach outside the archive (100 bytes)\n"
              "tharn: archive #7:good: no archive record names number 7\n");
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/A/good"), Pattern(100, 1));
}

TEST_F(HagCommandsTest, HostileNamesAreRefusedAndNothingLeavesDir) {
    // Each name is paired with the reason expected in its error line. Both separators are tried,
    // because a backslash parts folders too: "gfx\..\..\evil" climbs just as "../evil" does.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"../evil", "a \"..\" component"},
        {"gfx\\..\\..\\evil", "a \"..\" component"},
        {"/tmp/evil", "starts at the root"},
        {"\\evil", "starts at the root"},
        {"a//evil", "an empty component"},
        {"dir/", "an empty component"},
        {"C:evil", "starts with a drive"},
    };
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    for (const auto& [name, reason] : hostile) catalogue.AddFile(0, name, Pattern(10, 1));
    catalogue.AddFile(0, "fine", Pattern(10, 2));
    WriteSet(catalogue);
    // Taken over the whole temporary folder and not just out. From out/A, the name "../evil" would
    // land at out/evil, which this snapshot would reveal.
    const auto before = Snapshot(Root());

    const test::RunResult run = Extract();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "1 file extracted, 7 failed\n");
    std::string expected_err;
    for (const auto& [name, reason] : hostile) expected_err += "tharn: A.HAG:" + name + ": refused (" + reason + ")\n";
    EXPECT_EQ(run.err, expected_err);
    auto after = Snapshot(Root());
    // erase returns how many keys it removed, so each 1 proves that the path was made. With those
    // three gone, the tree must equal the one from before, so nothing else was created or changed.
    EXPECT_EQ(after.erase("work/out"), 1u);
    EXPECT_EQ(after.erase("work/out/A"), 1u);
    EXPECT_EQ(after.erase("work/out/A/fine"), 1u);
    EXPECT_EQ(after, before);
}

TEST_F(HagCommandsTest, PlantedLinksAreNeverFollowed) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    // Two archives are needed because out/A itself is a link: everything of archive A fails at
    // that first level, and the other traps have to sit in a real folder, out/B.
    catalogue.AddArchive(1, "B.DAT");
    catalogue.AddFile(0, "via_base", Pattern(10, 1));
    catalogue.AddFile(1, "gfx/via_level", Pattern(10, 2));
    catalogue.AddFile(1, "via_file", Pattern(10, 3));
    catalogue.AddFile(1, "folder", Pattern(10, 4));
    catalogue.AddFile(1, "hard", Pattern(10, 5));
    catalogue.AddFile(1, "good", Pattern(10, 6));
    WriteSet(catalogue);
    fs::create_directories(Root() / "outside");
    test::WriteFileBytes(Root() / "outside/precious", test::ToBytes("keep me"));
    // out/B/folder is a real folder standing where the entry named "folder" would put its file.
    fs::create_directories(Work() / "out/B/folder");
    fs::create_directory_symlink(Root() / "outside", Work() / "out/A");
    fs::create_directory_symlink(Root() / "outside", Work() / "out/B/gfx");
    fs::create_symlink(Root() / "outside/precious", Work() / "out/B/via_file");
    // A hard link is no symbolic link and cannot be refused as one: it is a second name for the
    // same bytes. Writing into the file would change outside/precious as well.
    fs::create_hard_link(Root() / "outside/precious", Work() / "out/B/hard");
    const auto outside = Snapshot(Root() / "outside");

    const test::RunResult run = Extract();
    EXPECT_EQ(run.exit_status, 1);
    // The two extracted are hard and good; each of the other four runs into its own obstacle.
    EXPECT_EQ(run.out, "2 files extracted, 4 failed\n");
    EXPECT_EQ(run.err,
              "tharn: A.HAG:via_base: cannot open folder A: symbolic link in the way\n"
              "tharn: B.HAG:gfx/via_level: cannot open folder gfx: symbolic link in the way\n"
              "tharn: B.HAG:via_file: cannot create file: symbolic link in the way\n"
              "tharn: B.HAG:folder: cannot create file: is a directory\n");
    // Neither a new file in outside nor a changed precious would pass. The next two checks add
    // that the links themselves were left standing and not replaced by files or folders.
    EXPECT_EQ(Snapshot(Root() / "outside"), outside);
    EXPECT_EQ(fs::read_symlink(Work() / "out/A"), Root() / "outside");
    EXPECT_EQ(fs::read_symlink(Work() / "out/B/via_file"), Root() / "outside/precious");
    // A file that stood there is unlinked and made anew, as tar does: its
    // other link keeps the old bytes.
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/B/hard"), Pattern(10, 5));
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/B/good"), Pattern(10, 6));
}

// Entries that land on one file, exactly or in another letter case (which
// the game's lookups and many file systems take as one name), or through
// the other separator: the first is written, each later one is refused
// naming it, and mod make over the untouched tree finds nothing changed.
TEST_F(HagCommandsTest, EntriesOnOneFileAreWrittenOnceAndTheRestRefused) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    const std::vector<std::string> names = {"hall.tt",  "HALL.TT",  "hall.tt",  "gfx/a.ss",
                                            "gfx\\a.ss", "GFX/B.SS", "gfx/b.ss", "other"};
    // The seed is the slot number plus one, so the bytes in a file tell which entry wrote it: seed
    // 1 for the first hall.tt, 4 for gfx/a.ss, 6 for GFX/B.SS.
    for (std::size_t i = 0; i < names.size(); ++i) catalogue.AddFile(0, names[i], Pattern(10, static_cast<unsigned>(i + 1)));
    WriteSet(catalogue);

    const test::RunResult run = Extract();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "4 files extracted, 4 failed\n");
    EXPECT_EQ(run.err,
              "tharn: A.HAG:HALL.TT: refused (its file would overwrite that of A.HAG:hall.tt)\n"
              "tharn: A.HAG:hall.tt: refused (its file would overwrite that of A.HAG:hall.tt)\n"
              "tharn: A.HAG:gfx\\a.ss: refused (its file would overwrite that of A.HAG:gfx/a.ss)\n"
              "tharn: A.HAG:gfx/b.ss: refused (its file would overwrite that of A.HAG:GFX/B.SS)\n");
    // Whole file names are compared, not single folders. gfx and GFX may both be made, because
    // a.ss and B.SS below them do not clash with each other.
    EXPECT_EQ(test::ListTree(Work() / "out"),
              (std::vector<std::string>{"A/", "A/GFX/", "A/GFX/B.SS", "A/gfx/", "A/gfx/a.ss", "A/hall.tt", "A/other"}));
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/A/hall.tt"), Pattern(10, 1));
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/A/gfx/a.ss"), Pattern(10, 4));
    EXPECT_EQ(test::ReadFileBytes(Work() / "out/A/GFX/B.SS"), Pattern(10, 6));

    // Each file is matched to the entry extracted to its exact path, never
    // to another entry whose name folds to it.
    const test::RunResult untouched = Tharn({"mod", "make", "../arc/t.has", "../arc", "out", "-o", "m.thmod"});
    // Matching out/A/hall.tt to slot 1 (HALL.TT) or slot 2 (a second hall.tt) would compare it
    // with the bytes of seed 2 or 3 and report a change. Finding none shows that it was matched to
    // slot 0.
    EXPECT_EQ(untouched.exit_status, 1);
    EXPECT_EQ(untouched.err, "tharn: no entry differs from the game\n");
    EXPECT_FALSE(fs::exists(Work() / "m.thmod"));
    test::WriteFileBytes(Work() / "out/A/hall.tt", Pattern(12, 9));
    const test::RunResult changed = Tharn({"mod", "make", "../arc/t.has", "../arc", "out", "-o", "m.thmod", "-q"});
    ASSERT_EQ(changed.exit_status, 0) << changed.err;
    const Result<LoadedMod> made = ReadModFile((Work() / "m.thmod").string());
    ASSERT_TRUE(made.Ok()) << made.Reason();
    // One changed file must give one entry, for slot 0 only, although slots 1 and 2 have names
    // that equal hall.tt once case is ignored.
    ASSERT_EQ(made.Value().package.entries.size(), 1u);
    EXPECT_EQ(made.Value().package.entries[0].slot, 0);
    EXPECT_EQ(made.Value().package.entries[0].name, "hall.tt");
}

TEST_F(HagCommandsTest, ExtractOfTheSampleGivesItsFiles) {
    const test::RunResult run =
        Tharn({"hag", "extract", THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-q", "hall.*"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress line without a terminal";
    // Without -C the archive folders are made right in the current folder, so the files are under
    // work/ROOMS and not under out.
    EXPECT_EQ(test::ReadFileBytes(Work() / "ROOMS/hall.tt"), test::ReadFileBytes(THARN_SOURCE_DIR "/samples/hall.tt"));
    EXPECT_EQ(test::ReadFileBytes(Work() / "ROOMS/hall.def"), test::ReadFileBytes(THARN_SOURCE_DIR "/samples/hall.def"));
}

// --- replace -------------------------------------------------------------------

// A: one (100 bytes), two (100), shared and twin (the same 40 bytes); B: other.
HagCatalogue ReplaceFixture() {
    // Entries lie one after another in the order added, so in A one is at 0, two at 100 and shared
    // at 200, and the archive ends at 240. B is the 64 bytes of other. The places in the replace
    // tests are worked out from these numbers. The empty slot takes number 3, which makes other
    // slot 4.
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    catalogue.AddArchive(1, "B.DAT");
    catalogue.AddFile(0, "one", Pattern(100, 1), 11);
    catalogue.AddFile(0, "two", Pattern(100, 2), 22);
    catalogue.AddFile(0, "shared", Pattern(40, 3));
    catalogue.AddEmptySlot();
    catalogue.AddFile(1, "other", Pattern(64, 4));
    return catalogue;
}

// The hash file with slot's FileOfs and FileSize changed.
Bytes Placed(Bytes hash, std::size_t slot, std::int32_t file_ofs, std::int32_t file_size) {
    // hash is a copy, so the caller's bytes stay as they were and calls can be nested, one for
    // each moved entry. Tests compare the whole file with the result, which also shows that no
    // other field was touched.
    SetEntryPlace(hash, slot, file_ofs, file_size);
    return hash;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Fixture for the replace and compact tests: it writes the set to arc/ and keeps the bytes of each
// file, so that expected results can be put together from the old ones.
class HagReplaceTest : public HagCommandsTest {
protected:
    HagReplaceTest() {
        HagCatalogue catalogue = ReplaceFixture();
        // twin: a second slot for the bytes of shared (a set may hold that).
        slots_ = catalogue.Slots();
        // The copy keeps shared's place, 200 with 40 bytes, so two slots point to the same data.
        // It is added last and becomes slot 5.
        THashEntry twin = slots_[2];
        twin.FileName = StoredName::FromText("twin");
        slots_.push_back(twin);
        indexes_ = {THAGIndex{StoredName::FromText("A.DAT"), 0}, THAGIndex{StoredName::FromText("B.DAT"), 1}};
        hash_ = EncodeHashFile(slots_, indexes_);
        archive_a_ = catalogue.Archives()[0].Bytes;
        archive_b_ = catalogue.Archives()[1].Bytes;
        test::WriteFileBytes(Arc() / "t.has", hash_);
        test::WriteFileBytes(Arc() / "A.HAG", archive_a_);
        // On disk the archive is in lower case while its record says B.DAT. It has to be found
        // regardless of case, and a new set must keep the name b.hag.
        test::WriteFileBytes(Arc() / "b.hag", archive_b_);
    }
    // Puts the command and the set in front, so a test gives only the choice of output and the
    // NAME=FILE pairs.
    test::RunResult Replace(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"hag", "replace", "../arc/t.has", "../arc"});
        return Tharn(arguments);
    }
    void New(const std::string& name, const Bytes& bytes) { test::WriteFileBytes(Work() / name, bytes); }

    std::vector<THashEntry> slots_;
    std::vector<THAGIndex> indexes_;
    Bytes hash_;
    Bytes archive_a_;
    Bytes archive_b_;
};

TEST_F(HagReplaceTest, ToFolderWritesInTheOldPlaceOrAppends) {
    New("small", Pattern(60, 9));     // fits where one was
    New("large", Pattern(150, 8));    // does not fit where two was
    New("shorter", Pattern(30, 7));   // fits, but twin uses shared's bytes
    const auto arc_before = Snapshot(Arc());
    // small takes the place of one at 0, as 60 bytes fit in 100. large does not fit in 100 and
    // goes to the end, at 240. shorter would fit in 40, but writing there would spoil twin, so it
    // goes after large, at 240 + 150 = 390. ONE finds the entry one, and the output shows the
    // stored name.
    const test::RunResult run = Replace({"-o", "../new", "ONE=small", "two=large", "shared=shorter"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "replaced one in A.HAG: 100 -> 60 bytes at 0\n"
              "replaced two in A.HAG: 100 -> 150 bytes at 240\n"
              "replaced shared in A.HAG: 40 -> 30 bytes at 390\n");
    EXPECT_EQ(Snapshot(Arc()), arc_before);
    // The new archive is 60 new bytes, the old bytes from 60 up to 240, then the two appended
    // pieces: 60 + 180 + 150 + 30 = 420. The old middle part still holds the 40 bytes at 200 that
    // twin points to.
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/A.HAG"),
              Joined({Pattern(60, 9), Slice(archive_a_, 60, 180), Pattern(150, 8), Pattern(30, 7)}));
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/b.hag"), archive_b_);  // unchanged, copied under its name
    // Slots 0, 1 and 2 move; twin, slot 5, must keep its old place and size.
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/t.has"),
              Placed(Placed(Placed(hash_, 0, 0, 60), 1, 240, 150), 2, 390, 30));
    EXPECT_EQ(test::ListTree(Root() / "new").size(), 3u) << "no temporary left";

    // Both extractors read the new set.
    const test::RunResult unpack = test::RunProgram("hagunpack", {"../new/t.has", "../new"}, Work());
    EXPECT_EQ(unpack.exit_status, 0) << unpack.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/one"), Pattern(60, 9));
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/two"), Pattern(150, 8));
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/twin"), Pattern(40, 3));
    const test::RunResult extract = Tharn({"hag", "extract", "../new/t.has", "../new", "-C", "x"});
    EXPECT_EQ(extract.exit_status, 0) << extract.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "x/A/shared"), Pattern(30, 7));
    EXPECT_EQ(test::ReadFileBytes(Work() / "x/B/other"), Pattern(64, 4));
}

TEST_F(HagReplaceTest, InPlaceAppendsInTheGivenOrder) {
    New("big", Pattern(500, 9));
    New("tiny", Pattern(5, 8));
    New("b", Pattern(7, 6));
    // In place, even tiny is appended, though its 5 bytes would fit where one was. The order of
    // the arguments decides the places in A: two goes to 240, the old end, and one to 240 + 500 =
    // 740. B grows on its own, from 64.
    const test::RunResult run = Replace({"--in-place", "two=big", "other=b", "one=tiny"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out,
              "replaced two in A.HAG: 100 -> 500 bytes at 240\n"
              "replaced other in B.HAG: 64 -> 7 bytes at 64\n"
              "replaced one in A.HAG: 100 -> 5 bytes at 740\n");
    // The old archive is left whole at the front, so the places in the old hash file still lead to
    // the old data until the new hash file takes over.
    EXPECT_EQ(test::ReadFileBytes(Arc() / "A.HAG"), Joined({archive_a_, Pattern(500, 9), Pattern(5, 8)}));
    EXPECT_EQ(test::ReadFileBytes(Arc() / "b.hag"), Joined({archive_b_, Pattern(7, 6)}));
    EXPECT_EQ(test::ReadFileBytes(Arc() / "t.has"), Placed(Placed(Placed(hash_, 1, 240, 500), 4, 64, 7), 0, 740, 5));
    EXPECT_EQ(test::ListTree(Arc()).size(), 3u) << "no temporary left";
    const test::RunResult unpack = test::RunProgram("hagunpack", {"../arc/t.has", "../arc"}, Work());
    EXPECT_EQ(unpack.exit_status, 0) << unpack.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/two"), Pattern(500, 9));
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/one"), Pattern(5, 8));
    EXPECT_EQ(test::ReadFileBytes(Work() / "B/other"), Pattern(7, 6));
    const test::RunResult extract = Tharn({"hag", "extract", "../arc/t.has", "../arc", "-C", "x", "one", "two"});
    EXPECT_EQ(extract.exit_status, 0) << extract.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "x/A/one"), Pattern(5, 8));
    EXPECT_EQ(test::ReadFileBytes(Work() / "x/A/two"), Pattern(500, 9));
}

TEST_F(HagReplaceTest, AFailedReplaceChangesNothing) {
    New("data", Pattern(20, 9));
    test::WriteFileText(Work() / "plain", "a file");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The last case starts with a valid pair, so the names must all be checked before the first
    // write. "one" and "ONE" count as the same name, since lookups ignore case.
    const Case cases[] = {
        {{"-o", "../new", "nothing=data"}, "tharn: nothing: no used entry has this name\n"},
        {{"--in-place", "one=missing"}, "tharn: missing: cannot open: no such file or directory\n"},
        {{"--in-place", "one=data", "ONE=data"}, "tharn: ONE: named twice\n"},
        {{"-o", "../arc", "one=data"}, "tharn: ../arc: is the archive folder (use --in-place to change the set there)\n"},
        {{"-o", "plain/new", "one=data"}, "tharn: plain/new: cannot create folder: not a directory\n"},
        {{"-o", "../new", "one=data", "nothing=data"}, "tharn: nothing: no used entry has this name\n"},
    };
    for (const Case& c : cases) {
        // Covers the whole temporary folder, so a ../new folder created before the failure would
        // also be noticed.
        const auto before = Snapshot(Root());
        const test::RunResult run = Replace(c.arguments);
        EXPECT_EQ(run.exit_status, 1) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Snapshot(Root()), before) << c.err;
    }
}

TEST_F(HagReplaceTest, ANameOfTwoEntriesIsRefused) {
    std::vector<THashEntry> slots = slots_;
    // Slot 1 was two. Now the name fits slots 0 and 1 when case is ignored, and the command
    // refuses instead of choosing the first.
    slots[1].FileName = StoredName::FromText("ONE");
    test::WriteFileBytes(Arc() / "t.has", EncodeHashFile(slots, indexes_));
    New("data", Pattern(20, 9));
    const auto before = Snapshot(Root());
    const test::RunResult run = Replace({"--in-place", "one=data"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: one: 2 used entries have this name\n");
    EXPECT_EQ(Snapshot(Root()), before);
}

TEST_F(HagReplaceTest, AWriteThatFailsLeavesTheOldFiles) {
    New("data", Pattern(4000, 9));
    // An old set in the output folder stands until the new one is complete.
    fs::create_directory(Root() / "new");
    test::WriteFileText(Root() / "new/A.HAG", "old archive");
    test::WriteFileText(Root() / "new/t.has", "old hash");
    // arguments is a copy for each round, because the command and the set are inserted at its
    // front below.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"-o", "../new", "one=data"}, std::vector<std::string>{"--in-place", "one=data"}}) {
        const auto before = Snapshot(Root());
        test::ChildLimits limits;
        // The new data alone are 4000 bytes, so neither a new archive nor the 240 bytes of A grown
        // in place can stay within 1000.
        limits.file_size = 1000;  // the archive cannot grow past it
        arguments.insert(arguments.begin(), {"hag", "replace", "../arc/t.has", "../arc"});
        const test::RunResult run = test::RunLimited("tharn", arguments, Work(), limits);
        // After the four inserted words, arguments[4] is the choice itself, -o or --in-place, and
        // names the round that failed.
        EXPECT_EQ(run.exit_status, 1) << arguments[4];
        EXPECT_NE(run.err.find("file too large"), std::string::npos) << run.err;
        // For -o, the old files in new/ must survive and no partial one may stay beside them. For
        // --in-place, A.HAG must be back at its 240 bytes with the old hash file.
        EXPECT_EQ(Snapshot(Root()), before) << arguments[4];
    }
}

TEST_F(HagReplaceTest, UsageErrors) {
    New("data", Pattern(20, 9));
    // In turn: neither output choice, both at once, a pair without "=", and a pair with an empty
    // name. These end with status 64, apart from the 1 of a command that was well formed but
    // failed.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"one=data"}, std::vector<std::string>{"-o", "../new", "--in-place", "one=data"},
          std::vector<std::string>{"--in-place", "one"}, std::vector<std::string>{"--in-place", "=data"}}) {
        const test::RunResult run = Replace(arguments);
        EXPECT_EQ(run.exit_status, 64) << arguments.back();
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the prefix.
        EXPECT_EQ(run.err.rfind("tharn: ", 0), 0u) << run.err;
    }
}

// --- compact -------------------------------------------------------------------

// The replace fixture after `two` and `one` were replaced in place: A's first
// 200 bytes are then used by no entry, and its last 505 are.
class HagCompactTest : public HagReplaceTest {
protected:
    // Runs after the base fixture has written the set. A then has 240 + 500 + 5 = 745 bytes, with
    // shared and twin at 200, two at 240 and one at 740. The check is EXPECT and not ASSERT,
    // because a fatal assertion returns from the function, which a constructor does not allow.
    HagCompactTest() {
        New("big", Pattern(500, 9));
        New("tiny", Pattern(5, 8));
        const test::RunResult run = Replace({"--in-place", "two=big", "one=tiny", "-q"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        // From here on hash_ and archive_a_ describe the set before the replacement;
        // replaced_hash_ is what lies in arc/. archive_b_ is still right, as B was not touched.
        replaced_hash_ = test::ReadFileBytes(Arc() / "t.has");
    }
    test::RunResult Compact(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"hag", "compact", "../arc/t.has", "../arc"});
        return Tharn(arguments);
    }
    // A's used bytes in their order, and every entry placed in them.
    Bytes CompactedA() const { return Joined({Pattern(40, 3), Pattern(500, 9), Pattern(5, 8)}); }
    // Used data move together in the order of their offsets, not of their slots: shared at 0, two
    // at 40, one at 540. twin, slot 5, follows shared to 0, so bytes used by two entries are
    // stored once. other, slot 4, already starts B and stays.
    Bytes CompactedHash() const { return Placed(Placed(Placed(Placed(replaced_hash_, 0, 540, 5), 1, 40, 500), 2, 0, 40), 5, 0, 40); }

    Bytes replaced_hash_;
};

TEST_F(HagCompactTest, InPlaceAndToAFolderLeaveOutTheBytesNoEntryUses) {
    // The folder run comes first and must leave arc/ alone: the in-place run after it starts from
    // the same set and has to report the same sizes.
    const test::RunResult to_folder = Compact({"-o", "../new"});
    ASSERT_EQ(to_folder.exit_status, 0) << to_folder.err;
    // A loses exactly the 200 bytes that one and two left behind, 745 - 200 = 545. B has nothing
    // to drop but is reported all the same.
    const std::string told = "compacted A.HAG: 745 -> 545 bytes\ncompacted B.HAG: 64 -> 64 bytes\n";
    EXPECT_EQ(to_folder.out, told);
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/A.HAG"), CompactedA());
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/b.hag"), archive_b_);
    EXPECT_EQ(test::ReadFileBytes(Root() / "new/t.has"), CompactedHash());
    EXPECT_EQ(test::ListTree(Root() / "new").size(), 3u) << "no temporary left";

    const test::RunResult in_place = Compact({"--in-place"});
    ASSERT_EQ(in_place.exit_status, 0) << in_place.err;
    EXPECT_EQ(in_place.out, told);
    EXPECT_EQ(test::ReadFileBytes(Arc() / "A.HAG"), CompactedA());
    EXPECT_EQ(test::ReadFileBytes(Arc() / "b.hag"), archive_b_);
    EXPECT_EQ(test::ReadFileBytes(Arc() / "t.has"), CompactedHash());
    EXPECT_EQ(test::ListTree(Arc()).size(), 3u) << "no temporary left";
    const test::RunResult unpack = test::RunProgram("hagunpack", {"../arc/t.has", "../arc"}, Work());
    EXPECT_EQ(unpack.exit_status, 0) << unpack.err;
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/one"), Pattern(5, 8));
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/two"), Pattern(500, 9));
    EXPECT_EQ(test::ReadFileBytes(Work() / "A/twin"), Pattern(40, 3));
    EXPECT_EQ(test::ReadFileBytes(Work() / "B/other"), Pattern(64, 4));

    // A compact set stays as it is, hash file and all.
    const auto before = Snapshot(Arc());
    // With nothing to leave out, a second run must give the same bytes for the archives and the
    // hash file alike.
    const test::RunResult again = Compact({"--in-place", "-q"});
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(Snapshot(Arc()), before);
}

TEST_F(HagCompactTest, ARefusedOrFailedCompactLeavesTheSetAsItWas) {
    std::vector<THashEntry> slots = slots_;
    // 700 + 100 = 800, which is 55 bytes too far. The other slots keep their places from before
    // the replacement, all of them still inside A.
    slots[0].FileOfs = 700;  // one's 100 bytes from there pass A's 745
    const Bytes past_the_end = EncodeHashFile(slots, indexes_);
    std::vector<THAGIndex> twice = indexes_;
    // Number 2 is a.HAG by its record, and as names are found regardless of case, that is the same
    // file as A.HAG. Compacting it once for each number would move the same bytes under two sets
    // of entries.
    twice.push_back(THAGIndex{StoredName::FromText("a.dat"), 2});
    const Bytes one_file_twice = EncodeHashFile(slots_, twice);
    struct Case {
        Bytes hash;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {past_the_end, {"--in-place"},
         "tharn: A.HAG:one: its data reach outside its archive (offset 700, 100 bytes, in an archive of 745 bytes)\n"},
        {one_file_twice, {"-o", "../new"},
         "tharn: A.HAG: is also the archive of number 2 (as a.HAG); a set that names one file twice is not compacted\n"},
        {replaced_hash_, {"-o", "../arc"}, "tharn: ../arc: is the archive folder (use --in-place to change the set there)\n"},
    };
    for (const Case& c : cases) {
        // Each case puts its own hash file in place before the snapshot is taken, so the
        // comparison sees only what the command did.
        test::WriteFileBytes(Arc() / "t.has", c.hash);
        const auto before = Snapshot(Root());
        const test::RunResult run = Compact(c.arguments);
        EXPECT_EQ(run.exit_status, 1) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Snapshot(Root()), before) << c.err;
    }
    // A copy that cannot be written is cut back: the set is the old one.
    test::WriteFileBytes(Arc() / "t.has", replaced_hash_);
    const auto before = Snapshot(Root());
    test::ChildLimits limits;
    // The 545 used bytes are added behind the 745 that are there, which would need 1290 bytes. A
    // result of 545 by itself would have fitted, so the limit strikes while the copy is being
    // appended.
    limits.file_size = 1000;  // A cannot take the copy of its used bytes
    const test::RunResult run = test::RunLimited("tharn", {"hag", "compact", "../arc/t.has", "../arc", "--in-place"}, Work(), limits);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("file too large"), std::string::npos) << run.err;
    // A.HAG must be cut to its 745 bytes again and t.has must still hold the old places; longer or
    // shorter, the snapshots would differ.
    EXPECT_EQ(Snapshot(Root()), before);
}

TEST_F(HagCompactTest, UsageErrorsNameTheChoice) {
    // Giving no choice and giving both lead to the same message, which names the two options and
    // points to the help of this very command.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", "../new", "--in-place"}}) {
        const test::RunResult run = Compact(arguments);
        EXPECT_EQ(run.exit_status, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tharn: give either -o OUTDIR or --in-place\nSee 'tharn help hag compact'.\n");
    }
}

}  // namespace
}  // namespace tharn
