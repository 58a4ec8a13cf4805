// SPDX-License-Identifier: MIT
// POSIX only: FIFOs, /dev/null and symbolic links as inputs
// Inputs that are not regular files are refused at open, at once, with a
// reason; what a run holds open counts as its input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/FileInput.h"
#include "common/RunInputs.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

TEST(FileInputKindsTest, FifosFoldersAndDevicesAreRefusedWithoutWaiting) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "fifo", "not a regular file"},  // would wait for a writer if opened plainly
        {dir / "link-to-fifo", "not a regular file"},
        {dir.Path(), "is a directory"},
        {"/dev/null", "not a regular file"},
        {dir / "missing", "no such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        const Result<std::unique_ptr<FileInput>> got = FileInput::OpenWithReason(path.string());
        EXPECT_FALSE(got) << path;
        EXPECT_EQ(got.Reason(), reason) << path;
    }
}

TEST(FileInputKindsTest, AnOpenInputIsOneOfTheRunsInputsByEveryName) {
    test::TempDir dir;
    test::WriteFileText(dir / "a.tt", "bytes");
    fs::create_hard_link(dir / "a.tt", dir / "hard.tt");
    fs::create_symlink("a.tt", dir / "soft.tt");
    test::WriteFileText(dir / "other.tt", "bytes");
    auto identity = [](const fs::path& path) {
        platform::FileStatus status;
        EXPECT_EQ(platform::StatusOfPath(path.string(), platform::LinkPolicy::kFollow, status), 0);
        return status.identity;
    };
    {
        auto first = FileInput::Open((dir / "a.tt").string());
        auto second = FileInput::Open((dir / "soft.tt").string());  // the same file, opened twice
        ASSERT_TRUE(first && second);
        for (const char* name : {"a.tt", "hard.tt", "soft.tt"}) EXPECT_TRUE(IsInputOfThisRun(identity(dir / name))) << name;
        EXPECT_FALSE(IsInputOfThisRun(identity(dir / "other.tt")));
        first->Close();
        EXPECT_TRUE(IsInputOfThisRun(identity(dir / "a.tt")));  // still open as soft.tt
    }
    EXPECT_FALSE(IsInputOfThisRun(identity(dir / "a.tt")));
}

}  // namespace
}  // namespace tharn
