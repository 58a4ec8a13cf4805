// SPDX-License-Identifier: MIT
// The files this run has written through the safe folder walk, by identity,
// with the name each was written as. On a system whose names ignore letter
// case, "Walker.SS" and later "walker.ss" reach one file: the second is then
// refused instead of replacing the first without a word. The same name
// written twice replaces, as it does everywhere.
#pragma once

#include <string>

#include "common/Platform.h"

namespace tharn {

void NoteOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name);

// Whether the file at identity was written in this run under another name
// than name.
bool IsOtherOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name);

}  // namespace tharn
