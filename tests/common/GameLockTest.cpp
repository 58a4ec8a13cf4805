// SPDX-License-Identifier: MIT
// The game's lock: one holder at a time, a second taker refused after its
// wait, and a lock that holds through the rename of a new hash file over the
// locked one.
#include "common/GameLock.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GameLockTest : public testing::Test {
protected:
    GameLockTest() { test::WriteFileText(dir_ / "t.has", "old table"); }
    std::string Hash() const { return (dir_ / "t.has").string(); }

    // Whether another run would be refused the lock now.
    bool TakenElsewhere() const {
        try {
            GameLock::Take(Hash(), 0ms);
            return false;
        } catch (const CheckedError& error) {
            EXPECT_EQ(error.File(), Hash());
            EXPECT_EQ(error.Reason(), kGameChangedElsewhere);
            return true;
        }
    }

    test::TempDir dir_;
};

TEST_F(GameLockTest, ASecondTakerWaitsItsTimeAndIsRefusedWhileTheFirstHoldsIt) {
    std::optional<GameLock> first = GameLock::Take(Hash());
    const auto began = std::chrono::steady_clock::now();
    try {
        GameLock::Take(Hash(), 300ms);
        FAIL() << "a second lock was given";
    } catch (const CheckedError& error) {
        EXPECT_EQ(std::string(error.what()), Hash() + ": another program is changing this game");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - began, 300ms);
    first.reset();
    EXPECT_FALSE(TakenElsewhere());
}

TEST_F(GameLockTest, TheLockHoldsThroughTheRenameOfTheNewHashFile) {
    std::optional<GameLock> writer = GameLock::Take(Hash());
    test::WriteFileText(dir_ / "new", "new table");
    writer->HoldAlso((dir_ / "new").string());
    fs::rename(dir_ / "new", dir_ / "t.has");
    EXPECT_TRUE(TakenElsewhere()) << "the new hash file was free while its writer ran on";
    writer.reset();
    EXPECT_FALSE(TakenElsewhere());
}

TEST_F(GameLockTest, ATakerThatWaitedOnTheReplacedFileLocksTheNewOne) {
    std::optional<GameLock> writer = GameLock::Take(Hash());
    std::optional<GameLock> waiter;
    // The waiter opens the old hash file and waits on it.
    std::thread waiting([&] { waiter = GameLock::Take(Hash(), 5s); });
    std::this_thread::sleep_for(100ms);
    test::WriteFileText(dir_ / "new", "new table");
    writer->HoldAlso((dir_ / "new").string());
    fs::rename(dir_ / "new", dir_ / "t.has");
    writer.reset();
    waiting.join();
    ASSERT_TRUE(waiter.has_value());
    EXPECT_TRUE(TakenElsewhere()) << "the waiter's lock is on the replaced file, not the game's";
}

TEST_F(GameLockTest, AHashFileThatCannotBeOpenedIsLeftToTheReaderToRefuse) {
    GameLock lock = GameLock::Take((dir_ / "missing.has").string(), 0ms);
    lock.HoldAlso((dir_ / "t.has").string());  // nothing to carry over
    EXPECT_FALSE(TakenElsewhere());
}

}  // namespace
}  // namespace tharn
