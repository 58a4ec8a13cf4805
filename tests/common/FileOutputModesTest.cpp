// SPDX-License-Identifier: MIT
// The modes of FileOutput beside replace-on-close: staged files that the
// caller commits in its own order, appended files cut back unless kept, the
// one rule that names every temporary, and the copy between files.
#include "common/FileOutput.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ToBytes;

// The listing is sorted because a directory iterator gives names in no set order, and the tests
// compare whole vectors. Names that begin with a dot are listed too, so a temporary left behind
// shows up.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The temporaries in a folder: every name that is not one of kept.
std::vector<std::string> Temporaries(const fs::path& folder, const std::vector<std::string>& kept) {
    std::vector<std::string> found;
    // The order found is the sorted one of Names, and a name in kept that is absent from the
    // folder is simply ignored.
    for (const std::string& name : Names(folder))
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) found.push_back(name);
    return found;
}

void WriteText(FileOutput& output, const std::string& text) { output.Write(text.data(), text.size()); }

constexpr auto kDurable = FileOutput::Durability::kSyncBeforeReplace;

// Two staged outputs are open at once and committed in the reverse of the order they were staged
// in, so each commit is seen to touch its own target alone.
TEST(FileOutputModesTest, StagedFilesTakeEffectOneByOneInTheOrderOfTheCommits) {
    test::TempDir dir;
    test::WriteFileText(dir / "a.dat", "old a");
    test::WriteFileText(dir / "t.has", "old table");
    auto archive = FileOutput::Stage((dir / "a.dat").string(), 0644, kDurable);
    auto table = FileOutput::Stage((dir / "t.has").string(), 0644, kDurable);
    WriteText(*archive, "new a");
    WriteText(*table, "new table");
    archive->Close();
    table->Close();
    // Complete, but nothing is in place before its commit.
    EXPECT_EQ(ReadFileBytes(dir / "a.dat"), ToBytes("old a"));
    EXPECT_EQ(ReadFileBytes(dir / "t.has"), ToBytes("old table"));
    // One temporary for each target, both in the targets' own folder and both still there after
    // Close.
    EXPECT_EQ(Temporaries(dir.Path(), {"a.dat", "t.has"}).size(), 2u);

    table->Commit();
    EXPECT_EQ(ReadFileBytes(dir / "t.has"), ToBytes("new table"));
    EXPECT_EQ(ReadFileBytes(dir / "a.dat"), ToBytes("old a"));
    // This call sits between the two commits, where a caller would want the first replacement
    // settled before the second begins; the test does not measure what reaches the disk.
    table->SyncFolder();
    archive->Commit();
    EXPECT_EQ(ReadFileBytes(dir / "a.dat"), ToBytes("new a"));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.dat", "t.has"}));
}

// Two ways of giving up are covered: an output closed over an existing target, and one still open
// for a target that never existed. The checks follow the inner block because the destructors do
// the tidying, and new.dat must not appear either.
TEST(FileOutputModesTest, AStagedFileNeverCommittedLeavesTheTargetAndNoTemporary) {
    test::TempDir dir;
    test::WriteFileText(dir / "t.has", "old");
    {
        auto closed = FileOutput::Stage((dir / "t.has").string(), 0644, kDurable);
        WriteText(*closed, "complete, but not committed");
        closed->Close();
        auto open = FileOutput::Stage((dir / "new.dat").string(), 0644, FileOutput::Durability::kRegenerable);
        WriteText(*open, std::string(300000, 'x'));
    }
    EXPECT_EQ(ReadFileBytes(dir / "t.has"), ToBytes("old"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"t.has"});
}

// Append writes into the target itself, so its undo is a cut back to the old size, not a dropped
// temporary. No Close is called here: the end of the inner block decides, by whether Keep was
// called.
TEST(FileOutputModesTest, AnAppendedFileIsCutBackUnlessKept) {
    test::TempDir dir;
    // The source lives in a folder of its own so that the listing of dir at the end can demand
    // a.dat alone.
    test::TempDir source_dir;
    test::WriteFileText(source_dir / "source", "0123456789");
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        // Each pass starts again from the same ten bytes, the size that OldSize must report and
        // the length the file returns to when not kept.
        test::WriteFileText(dir / "a.dat", "old bytes|");
        {
            auto source = FileInput::Open((source_dir / "source").string());
            ASSERT_TRUE(source);
            auto archive = FileOutput::Append((dir / "a.dat").string(), "A.DAT");
            EXPECT_EQ(archive->OldSize(), 10u);
            EXPECT_EQ(archive->Name(), "A.DAT");
            WriteText(*archive, "new|");
            // Offset 2 and length 5 take "23456" out of "0123456789", placed after the text
            // written just before it.
            archive->CopyFrom(*source, 2, 5);
            archive->Sync();  // on disk, and still cut back when not kept
            EXPECT_EQ(ReadFileBytes(dir / "a.dat"), ToBytes("old bytes|new|23456"));
            // This text is not synced in the pass that does not keep, so leaving the block must
            // not let it reach the file after the cut.
            WriteText(*archive, "|buffered only");
            if (keep) {
                // Sync comes before Keep, so the last text has left the buffer by the time the
                // longer file is accepted.
                archive->Sync();
                archive->Keep();
            }
        }
        EXPECT_EQ(ReadFileBytes(dir / "a.dat"), ToBytes(keep ? "old bytes|new|23456|buffered only" : "old bytes|"));
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.dat"});
    }
}

// Append does not create its target. The error carries the display name passed as second argument,
// not the path, and only the start of the reason is compared because the rest may differ between
// systems.
TEST(FileOutputModesTest, AppendingToAMissingFileIsRefusedByTheNameGiven) {
    test::TempDir dir;
    try {
        FileOutput::Append((dir / "missing.dat").string(), "MISSING.DAT");
        FAIL() << "opened a missing file";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.File(), "MISSING.DAT");
        EXPECT_EQ(error.Reason().rfind("cannot open for writing: ", 0), 0u) << error.Reason();
    }
}

// Every mode that writes beside its target names its temporary by one rule:
// ".NAME.XXXXXXXX.tmp", eight hexadecimal digits, or ".tharn.XXXXXXXX.tmp"
// for a name too long to carry a prefix and suffix.
TEST(FileOutputModesTest, EveryTemporaryIsNamedByOneRule) {
    // With a leading dot and a 13-character suffix this name would reach 234 characters, so the
    // short form is expected even below the usual limit of 255.
    const std::string long_name(220, 'n');
    struct Case {
        std::string target;
        std::string pattern;
    };
    std::vector<Case> cases = {
        {"out.bmp", R"(\.out\.bmp\.[0-9a-f]{8}\.tmp)"},
        {"T.HAS", R"(\.T\.HAS\.[0-9a-f]{8}\.tmp)"},
    };
    // Windows keeps whole paths under 260 characters.
    if (!test::kTestsRunOnWindows) cases.push_back({long_name, R"(\.tharn\.[0-9a-f]{8}\.tmp)"});
    for (const Case& one : cases) {
        for (const bool staged : {false, true}) {
            SCOPED_TRACE(one.target.substr(0, 10) + (staged ? " staged" : " replaced on close"));
            // A fresh folder for each target and mode means that the one name besides the target
            // is this output's temporary.
            test::TempDir dir;
            test::WriteFileText(dir / one.target, "old");
            const std::string target = (dir / one.target).string();
            // The output is held in a variable because its temporary lasts only as long as it
            // does. Being declared after dir, it is destroyed first, while the folder still
            // exists.
            auto output = staged ? FileOutput::Stage(target, 0644, kDurable) : FileOutput::Create(target);
            const std::vector<std::string> temporaries = Temporaries(dir.Path(), {one.target});
            // This must stop the test on a wrong count, since the next line indexes the first
            // element.
            ASSERT_EQ(temporaries.size(), 1u);
            EXPECT_TRUE(std::regex_match(temporaries[0], std::regex(one.pattern))) << temporaries[0];
        }
    }
}

TEST(FileOutputModesTest, ACopyMovesExactlyTheRangeAndCountsItsSteps) {
    test::TempDir dir;
    std::vector<std::uint8_t> bytes(3 * 1024 * 1024 + 17);
    // The first term alone repeats every 256 bytes; adding i / 4093 shifts the pattern, so a block
    // copied from the wrong offset shows. Bytes 0 and 256 are both 0, for example, but byte 4096
    // is 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
    test::WriteFileBytes(dir / "source", bytes);
    auto source = FileInput::Open((dir / "source").string());
    ASSERT_TRUE(source);
    auto output = FileOutput::Create((dir / "copy").string());
    WriteText(*output, "head");
    std::uint64_t counted = 0;
    // The range leaves out 100 bytes at each end: 3145545 of 3145745 are copied. The callback
    // receives the size of each step, not a running total, so the steps must add up to the whole
    // length.
    output->CopyFrom(*source, 100, bytes.size() - 200, [&](std::uint64_t step) { counted += step; });
    WriteText(*output, "tail");
    output->Close();
    std::vector<std::uint8_t> expected = ToBytes("head");
    expected.insert(expected.end(), bytes.begin() + 100, bytes.end() - 100);
    const std::vector<std::uint8_t> tail = ToBytes("tail");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadFileBytes(dir / "copy"), expected);
    EXPECT_EQ(counted, bytes.size() - 200);
}

// From offset 2 the five-byte source has only three bytes left of the ten asked for. The error
// must name the source, since the copy being written is not at fault.
TEST(FileOutputModesTest, ACopyPastTheSourcesEndFailsOnTheSource) {
    test::TempDir dir;
    test::WriteFileText(dir / "source", "short");
    auto source = FileInput::Open((dir / "source").string());
    ASSERT_TRUE(source);
    auto output = FileOutput::Create((dir / "copy").string());
    try {
        output->CopyFrom(*source, 2, 10);
        FAIL() << "copied past the end";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.File(), (dir / "source").string());
    }
}

}  // namespace
}  // namespace tharn
