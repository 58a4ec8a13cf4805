// SPDX-License-Identifier: MIT
// POSIX only: rlimits, FIFOs, symbolic links and /dev/null as outputs
// FileOutput replaces its target only once the new file is complete, never
// replaces one of the run's inputs, and never waits on what stands there.
#include "common/FileOutput.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileBytes;
using test::ToBytes;

// The names in a folder, without following links.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteText(FileOutput& output, const std::string& text) { output.Write(text.data(), text.size()); }

TEST(FileOutputTest, TheOldFileStaysUntilCloseAndNothingIsLeftBeside) {
    test::TempDir dir;
    test::WriteFileText(dir / "out.bmp", "old");
    fs::permissions(dir / "out.bmp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto output = FileOutput::Create((dir / "out.bmp").string());
    WriteText(*output, std::string(300000, 'n'));  // more than the buffer: written out before Close
    EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes("old"));
    const std::vector<std::string> while_open = Names(dir.Path());
    ASSERT_EQ(while_open.size(), 2u);
    EXPECT_EQ(while_open[0].substr(0, 9), ".out.bmp.");  // the temporary, beside its target
    EXPECT_EQ(while_open[0].substr(while_open[0].size() - 4), ".tmp");
    output->Close();
    EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes(std::string(300000, 'n')));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.bmp"});
    EXPECT_EQ(fs::status(dir / "out.bmp").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);  // kept
}

TEST(FileOutputTest, WithoutCloseTheOldFileStaysAndTheTemporaryGoes) {
    test::TempDir dir;
    test::WriteFileText(dir / "out.bmp", "old");
    {
        auto output = FileOutput::Create((dir / "out.bmp").string());
        WriteText(*output, std::string(300000, 'n'));
    }
    EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes("old"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.bmp"});
}

// Whether or not Close waits for the disk, the old file stays until Close
// puts the new one in its place, and blocks written past the buffer keep
// their order with the small ones around them.
TEST(FileOutputTest, EachDurabilityReplacesOnCloseWithTheBytesInOrder) {
    const std::string big_a(FileOutput::kDirectWriteSize, 'a');
    const std::string big_b(3 * FileOutput::kDirectWriteSize + 5, 'b');
    const std::string expected = "head" + big_a + "middle" + big_b + "tail";
    for (FileOutput::Durability durability :
         {FileOutput::Durability::kSyncBeforeReplace, FileOutput::Durability::kRegenerable}) {
        test::TempDir dir;
        test::WriteFileText(dir / "out.bmp", "old");
        {
            auto abandoned = FileOutput::Create((dir / "out.bmp").string(), durability);
            WriteText(*abandoned, big_a);
        }
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.bmp"});
        auto output = FileOutput::Create((dir / "out.bmp").string(), durability);
        WriteText(*output, "head");
        WriteText(*output, big_a);
        WriteText(*output, "middle");
        WriteText(*output, big_b);
        WriteText(*output, "tail");
        EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes("old"));
        output->Close();
        EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes(expected));
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.bmp"});
    }
}

// A write past the file size limit (a full disk behaves alike) fails with
// the system's reason on the target's name; the old file stays whole.
TEST(FileOutputTest, AWriteFailingHalfWayKeepsTheOldFile) {
    test::TempDir dir;
    test::WriteFileText(dir / "out.bmp", "old picture");
    const std::string path = (dir / "out.bmp").string();
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        auto output = FileOutput::Create(path);
        WriteText(*output, std::string(5000, 'n'));
        output->Close();
    } catch (const CheckedError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(message, path + ": file too large");
    EXPECT_EQ(ReadFileBytes(dir / "out.bmp"), ToBytes("old picture"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.bmp"});
}

TEST(FileOutputTest, WhatStandsAtTheTargetIsReplacedNeverWaitedOn) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0666), 0);
    test::WriteFileText(dir / "real.bmp", "old");
    fs::create_symlink("real.bmp", dir / "link.bmp");
    fs::create_symlink("nowhere.bmp", dir / "dangling.bmp");
    for (const char* name : {"fifo.bmp", "link.bmp", "dangling.bmp", "new.bmp"}) {
        auto output = FileOutput::Create((dir / name).string());
        WriteText(*output, name);
        output->Close();
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "fifo.bmp")));
    EXPECT_EQ(ReadFileBytes(dir / "fifo.bmp"), ToBytes("fifo.bmp"));
    // A link keeps pointing at the file, which gets the new bytes.
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(ReadFileBytes(dir / "real.bmp"), ToBytes("link.bmp"));
    // A link to nothing is replaced by the file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "dangling.bmp")));
    EXPECT_FALSE(fs::exists(dir / "nowhere.bmp"));
    EXPECT_EQ(ReadFileBytes(dir / "new.bmp"), ToBytes("new.bmp"));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dangling.bmp", "fifo.bmp", "link.bmp", "new.bmp", "real.bmp"}));

    // A device is written as it is.
    auto device = FileOutput::Create("/dev/null");
    WriteText(*device, "gone");
    device->Close();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(FileOutputTest, TargetsThatCannotBeFilesAreCreationFailures) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.bmp");
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "folder.bmp", "is a directory"},
        {dir / "missing" / "out.bmp", "no such file or directory"},
        {fs::path(dir.Path().string() + "/out/"), "is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(FileOutput::TryCreate(path.string()), nullptr) << path;
        try {
            FileOutput::Create(path.string());
            ADD_FAILURE() << "created " << path;
        } catch (const CheckedError& error) {
            EXPECT_EQ(std::string(error.what()), path.string() + ": cannot create file: " + reason);
        }
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"folder.bmp"});
}

// The game's platform kept writers off an open input; here a file the run
// holds open is never replaced, whatever name reaches it.
TEST(FileOutputTest, AnOpenInputIsNotReplacedByAnyName) {
    test::TempDir dir;
    test::WriteFileText(dir / "pic.bmp", "input");
    fs::create_symlink("pic.bmp", dir / "soft.bmp");
    fs::create_hard_link(dir / "pic.bmp", dir / "hard.bmp");
    {
        auto input = FileInput::Open((dir / "pic.bmp").string());
        ASSERT_TRUE(input);
        for (const char* name : {"pic.bmp", "soft.bmp", "hard.bmp"}) {
            const std::string path = (dir / name).string();
            try {
                FileOutput::Create(path);
                ADD_FAILURE() << "replaced " << name;
            } catch (const CheckedError& error) {
                EXPECT_EQ(std::string(error.what()), path + ": cannot create file: file is an input of this run");
            }
        }
        EXPECT_EQ(ReadFileBytes(dir / "pic.bmp"), ToBytes("input"));
    }
    auto output = FileOutput::Create((dir / "pic.bmp").string());  // closed: an ordinary file again
    WriteText(*output, "output");
    output->Close();
    EXPECT_EQ(ReadFileBytes(dir / "pic.bmp"), ToBytes("output"));
}

}  // namespace
}  // namespace tharn
