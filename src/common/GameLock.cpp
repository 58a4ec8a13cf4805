// SPDX-License-Identifier: MIT
#include "common/GameLock.h"

#include <cerrno>
#include <thread>

#include "common/CheckedError.h"

namespace tharn {

namespace {

// How often a waiting run tries again: often enough to follow soon after the
// other run ends, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kRetryPause{20};

}  // namespace

GameLock GameLock::Take(const std::string& hash_path, std::chrono::milliseconds wait) {
    GameLock lock(hash_path);
    platform::FileStatus hash_file;
    if (platform::StatusOfPath(hash_path, platform::LinkPolicy::kFollow, hash_file) != 0) return lock;
    lock.lock_path_ = platform::GameLockFile(hash_path);
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        platform::Handle file;
        platform::FileStatus locked;
        if (platform::OpenForLocking(lock.lock_path_, file, locked) != 0) return lock;
        const int error = platform::TryLockExclusive(file);
        if (error == 0) {
            // The run that held the lock may have renamed a new hash file over
            // the one locked here: then the lock is on a file that is no
            // longer the game's, and the one now at the path is taken.
            platform::FileStatus now;
            if (platform::StatusOfPath(lock.lock_path_, platform::LinkPolicy::kFollow, now) == 0 &&
                now.identity == locked.identity) {
                lock.held_.push_back(std::move(file));
                return lock;
            }
            continue;
        }
        if (error != EWOULDBLOCK) throw CheckedError(hash_path, "cannot lock: " + SystemReason(error));
        if (std::chrono::steady_clock::now() >= give_up) throw CheckedError(hash_path, kGameChangedElsewhere);
        std::this_thread::sleep_for(kRetryPause);
    }
}

void GameLock::HoldAlso(const std::string& replacement_path) {
    // Nothing to carry over when the game was not locked, or when its lock
    // is on a file of its own, which stays where it is through the rename.
    if (held_.empty() || lock_path_ != hash_path_) return;
    platform::Handle file;
    platform::FileStatus status;
    if (int error = platform::OpenForLocking(replacement_path, file, status))
        throw CheckedError(hash_path_, "cannot lock: " + SystemReason(error));
    // Nobody else knows the new file yet, so its lock is free.
    if (int error = platform::TryLockExclusive(file)) throw CheckedError(hash_path_, "cannot lock: " + SystemReason(error));
    held_.push_back(std::move(file));
}

}  // namespace tharn
