// SPDX-License-Identifier: MIT
// What every command that changes a game in place does around the core's
// work: it takes the game's lock before it reads the hash file, and prints a
// failure after the switch (the change made) as an error line of its own.
#pragma once

#include <optional>
#include <string>

#include "archive/HagReplace.h"
#include "common/GameLock.h"

namespace tharn::cli {

// The game's lock when the run changes the game in place, else none. Throws
// CheckedError (GAME: another program is changing this game) when another
// run holds it past the wait.
std::optional<GameLock> LockForChange(const std::string& hash_file, bool in_place);

// The core's view of the run: the lock (when there is one), and a warning
// printed on standard error as "tharn: FILE: REASON".
InPlaceRun InPlaceRunOf(std::optional<GameLock>& lock);

}  // namespace tharn::cli
