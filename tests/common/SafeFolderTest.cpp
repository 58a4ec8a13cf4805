// SPDX-License-Identifier: MIT
// POSIX only: symbolic links and FIFOs in the folder walk
// The safe folder walk: each level opened below the one above, never through
// a link, files created exclusively.
#include "common/SafeFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FileInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ToBytes;

// Runs each test in its own folder, as hagunpack runs in the current one.
class SafeFolderTest : public testing::Test {
protected:
    // The old current folder is saved before it is changed. Tests then use paths relative to
    // "work", and "outside" is its sibling, so "../outside" names a folder that really exists and
    // only a refusal keeps it untouched.
    SafeFolderTest() : previous_(fs::current_path()) {
        fs::create_directories(dir_ / "work");
        fs::create_directories(dir_ / "outside");
        fs::current_path(dir_ / "work");
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time dir_ goes.
    ~SafeFolderTest() override { fs::current_path(previous_); }
    fs::path Outside() const { return dir_ / "outside"; }

    // Returns the error of CreateNewFile, 0 for success, and writes the text only after a success.
    // The path is taken relative to the given folder.
    static int Create(const SafeFolder& folder, const std::string& path, const std::string& text) {
        platform::Handle file;
        int error = folder.CreateNewFile(path, file);
        std::size_t done = 0;
        if (error == 0) platform::WriteAll(file, text.data(), text.size(), done);
        return error;
    }

private:
    test::TempDir dir_;
    fs::path previous_;
};

TEST_F(SafeFolderTest, OpensLevelByLevelAndCreatesOnlyTheLast) {
    SafeFolder base;
    // A default SafeFolder stands for the current folder, and the opened level comes back through
    // the last argument.
    EXPECT_EQ(SafeFolder().OpenBelow("ABC", FolderCreation::kCreateLast, base), 0);
    EXPECT_EQ(SafeFolder().OpenBelow("ABC", FolderCreation::kCreateLast, base), 0);  // there already: fine
    EXPECT_EQ(Create(base, "file", "one"), 0);
    EXPECT_EQ(ReadFileBytes("ABC/file"), ToBytes("one"));

    SafeFolder deeper;
    // Only the last name may be created. As "no" is missing, the walk stops there with ENOENT and
    // makes neither level.
    EXPECT_EQ(SafeFolder().OpenBelow("no/such", FolderCreation::kCreateLast, deeper), ENOENT);
    EXPECT_FALSE(fs::exists("no"));
    // Empty and "." parts are skipped, so this opens ABC and creates only "sub" in it.
    EXPECT_EQ(SafeFolder().OpenBelow("ABC//./sub", FolderCreation::kCreateLast, deeper), 0);
    EXPECT_EQ(Create(deeper, "x", "two"), 0);
    EXPECT_EQ(ReadFileBytes("ABC/sub/x"), ToBytes("two"));
    EXPECT_EQ(Create(SafeFolder(), "ABC/sub/y", "three"), 0);  // folders on the way are opened, not made
    EXPECT_EQ(Create(SafeFolder(), "ABC/none/y", "four"), ENOENT);
}

TEST_F(SafeFolderTest, LinksAndClimbingPathsAreRefusedAtEveryLevel) {
    fs::create_directory("real");
    fs::create_symlink(Outside(), "link");
    // A link below a real folder shows that the check is made at deeper levels too, not just at
    // the first name.
    fs::create_symlink(Outside(), "real/inner");
    SafeFolder opened;
    const std::pair<std::string, int> folders[] = {
        {"link", platform::kLinkInTheWay},
        {"real/inner", platform::kLinkInTheWay},
        {"link/x", platform::kLinkInTheWay},
        {"../outside", platform::kOutsideTheFolder},
        {"real/../../outside", platform::kOutsideTheFolder},
        {"/tmp", platform::kOutsideTheFolder},
    };
    for (const auto& [path, error] : folders)
        EXPECT_EQ(SafeFolder().OpenBelow(path, FolderCreation::kCreateLast, opened), error) << path;
    // "real/.." would lead back to the working folder itself, yet it is refused: ".." is rejected
    // as such, not resolved and then compared.
    const std::pair<std::string, int> files[] = {
        {"link/file", platform::kLinkInTheWay},
        {"real/inner/file", platform::kLinkInTheWay},
        {"../outside/file", platform::kOutsideTheFolder},
        {"real/..", platform::kOutsideTheFolder},
        {"/tmp/file", platform::kOutsideTheFolder},
    };
    for (const auto& [path, error] : files) EXPECT_EQ(Create(SafeFolder(), path, "x"), error) << path;
    // Both loops asked for creation, so an empty folder proves that the refusals came before
    // anything was made through a link.
    EXPECT_TRUE(fs::is_empty(Outside()));
}

TEST_F(SafeFolderTest, WhatStandsAtTheFileIsRemovedFirstOrRefused) {
    test::WriteFileText(Outside() / "victim", "precious");
    fs::create_symlink(Outside() / "victim", "soft");
    fs::create_symlink(Outside() / "nothing", "dangling");
    // This name shares its file with "victim". Creation must remove the name and make a new file,
    // since writing into the existing one would change "victim" as well.
    fs::create_hard_link(Outside() / "victim", "hard");
    // Longer than the new text, so leftover old bytes would show in the comparison.
    test::WriteFileText("old", std::string(1000, 'o'));
    ASSERT_EQ(::mkfifo("fifo", 0666), 0);
    fs::create_directory("folder");
    test::WriteFileText("input", "read by the run");

    // Must stay open during the loop, as being open is what makes "input" a refused target.
    auto input = FileInput::Open("input");
    ASSERT_TRUE(input);
    // An empty name means the folder itself, hence the same EISDIR as for "folder".
    const std::pair<std::string, int> cases[] = {
        {"soft", platform::kLinkInTheWay}, {"dangling", platform::kLinkInTheWay}, {"hard", 0},
        {"old", 0},  {"fifo", 0}, {"folder", EISDIR}, {"input", platform::kInputOfThisRun},
        {"new", 0},  {"", EISDIR},
    };
    for (const auto& [name, error] : cases) EXPECT_EQ(Create(SafeFolder(), name, "new " + name), error) << name;

    EXPECT_EQ(ReadFileBytes(Outside() / "victim"), ToBytes("precious"));
    EXPECT_FALSE(fs::exists(Outside() / "nothing"));
    // A refused link is left in place, still pointing where it did.
    EXPECT_EQ(fs::read_symlink("soft"), Outside() / "victim");
    for (const char* name : {"hard", "old", "fifo", "new"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
        EXPECT_EQ(ReadFileBytes(name), ToBytes(std::string("new ") + name));
    }
    EXPECT_EQ(ReadFileBytes("input"), ToBytes("read by the run"));
}

}  // namespace
}  // namespace tharn
