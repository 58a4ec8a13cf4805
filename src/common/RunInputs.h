// SPDX-License-Identifier: MIT
// The files this run reads, by identity (volume and file number, so a hard
// link or a symbolic link to an input is the input), so that no output
// replaces one of them. On the game's platform an input was open with writers
// denied; here the registry stands in for that lock.
#pragma once

#include "common/Platform.h"

namespace tharn {

// FileInput calls these as it opens and closes a file. Counted: one file
// opened twice is an input until both are closed.
void RegisterInput(const platform::FileIdentity& identity);
void ReleaseInput(const platform::FileIdentity& identity);

// From now on a closed input stays one for the rest of the process. For a
// program that reads its inputs whole before it writes (tharn's commands);
// the described programs count the files they hold open, as the game's
// platform did.
void KeepClosedInputs();

// Whether an output at this identity would replace one of the run's inputs.
bool IsInputOfThisRun(const platform::FileIdentity& identity);

}  // namespace tharn
