// SPDX-License-Identifier: MIT
// POSIX only: raises SIGINT and SIGTERM in death tests
// What an interrupt leaves of files being written: no temporary, an appended
// file cut back to its old length, and, when it comes while the steps of a
// switch must stay together, the program ended only once they are done.
#include "common/InterruptCleanup.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/FileOutput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

class InterruptCleanupTest : public testing::Test {
protected:
    InterruptCleanupTest() { test::WriteFileText(dir_ / "archive", "old bytes"); }

    // In the death test's child: an archive grown by new bytes (flushed),
    // and a file being replaced whose temporary holds half its bytes.
    std::unique_ptr<FileOutput> GrowArchive() const {
        CleanUpOnInterrupt();
        std::unique_ptr<FileOutput> archive = FileOutput::Append((dir_ / "archive").string(), "archive");
        archive->Write(test::ToBytes(" and new bytes"));
        archive->Sync();
        return archive;
    }

    std::vector<std::string> Names() const { return test::ListTree(dir_.Path()); }

    test::TempDir dir_;
};

TEST_F(InterruptCleanupTest, AnInterruptRemovesTemporariesAndCutsAppendedFilesBack) {
    for (const int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                const std::unique_ptr<FileOutput> archive = GrowArchive();
                const std::unique_ptr<FileOutput> replaced = FileOutput::Create((dir_ / "table").string());
                replaced->Write(test::ToBytes("half a table"));
                const std::unique_ptr<FileOutput> staged = FileOutput::Stage(
                    (dir_ / "staged").string(), 0644, FileOutput::Durability::kRegenerable);
                staged->Close();
                std::raise(signal);
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(Names(), std::vector<std::string>{"archive"}) << signal;
        EXPECT_EQ(test::ReadFileBytes(dir_ / "archive"), test::ToBytes("old bytes")) << signal;
    }
}

// The switch of an in-place change: once the new table is in place, the
// archive keeps its new bytes, so an interrupt that comes in between waits
// for the end of the switch and then ends the program.
TEST_F(InterruptCleanupTest, AnInterruptDuringAWaitEndsTheProgramAfterIt) {
    EXPECT_EXIT(
        {
            const std::unique_ptr<FileOutput> archive = GrowArchive();
            {
                const InterruptsWait switching;
                std::raise(SIGTERM);
                test::WriteFileText(dir_ / "switched", "the program went on");
                archive->Keep();
            }
            test::WriteFileText(dir_ / "after", "the program should have ended");
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"archive", "switched"}));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "archive"), test::ToBytes("old bytes and new bytes"));
}

// Without CleanUpOnInterrupt (the described programs, the viewer) nothing
// is caught: the signal ends the program as it always did.
TEST_F(InterruptCleanupTest, WithoutTheHandlerAnInterruptEndsAtOnce) {
    EXPECT_EXIT(
        {
            const InterruptsWait switching;
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace tharn
