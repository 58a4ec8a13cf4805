// SPDX-License-Identifier: MIT
#include "cli/InPlaceChange.h"

#include "cli/CommandOptions.h"
#include "common/Console.h"

namespace tharn::cli {

// Takes the game's lock for an in-place run only, and hands it to the core together with a printer
// for warnings.
std::optional<GameLock> LockForChange(const std::string& hash_file, bool in_place) {
    if (!in_place) return std::nullopt;
    return GameLock::Take(hash_file);
}

InPlaceRun InPlaceRunOf(std::optional<GameLock>& lock) {
    InPlaceRun run;
    // Points into the caller's optional, which must outlive the run.
    run.lock = lock ? &*lock : nullptr;
    run.warn = [](const Refusal& warning) {
        FlushOutput();
        WriteShownErrorLine("tharn: " + warning.Message());
    };
    return run;
}

}  // namespace tharn::cli
