// SPDX-License-Identifier: MIT
// The lock that a command changing a game in place holds for its whole run,
// so that two such runs never interleave: an advisory lock on the hash file
// (what the system resolves its path to; on Windows on a file that stands
// for it, see platform::GameLockFile), taken before the hash file is read.
// A second run waits a short while for it and then refuses. Readers take no
// lock: an installed table only ever points at data flushed before it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/Platform.h"

namespace tharn {

// The reason a run gives when another one holds the lock all the while it
// waits ("tharn: GAME: another program is changing this game").
inline constexpr const char* kGameChangedElsewhere = "another program is changing this game";

class GameLock {
public:
    // How long a second run waits before it refuses: long enough to outlast
    // a small change by another run, short enough not to seem hung.
    static constexpr std::chrono::milliseconds kWait{2000};

    // Takes the lock on the game whose hash file is at hash_path. Throws
    // CheckedError(hash_path, kGameChangedElsewhere) when another run holds it
    // still after wait. A hash file that cannot be opened is not locked, so
    // that the caller's own read of it fails in its usual words.
    static GameLock Take(const std::string& hash_path, std::chrono::milliseconds wait = kWait);

    GameLock(GameLock&&) = default;
    GameLock& operator=(GameLock&&) = default;

    // Locks the completed file that is about to be renamed over the hash
    // file, so that the lock holds through the rename: the next run locks the
    // file then at the path and would otherwise get in while this one still
    // works after its rename. Throws CheckedError naming the hash file.
    void HoldAlso(const std::string& replacement_path);

private:
    explicit GameLock(std::string hash_path) : hash_path_(std::move(hash_path)) {}
    std::string hash_path_;
    std::string lock_path_;  // the hash file, or a file of its own that stands for it
    std::vector<platform::Handle> held_;
};

}  // namespace tharn
