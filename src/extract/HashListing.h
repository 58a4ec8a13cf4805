// SPDX-License-Identifier: MIT
// hagunpack's first pass over the hash file: the lines it prints between the
// reader's steps, and the archive table it fills.
#pragma once

#include "formats/HashFile.h"

namespace tharn {

// Reports the entry count ("N entries (including empty ones) in hash file",
// "Searching for HAG indexes ..."), then each archive record ("Found HAG
// index #K: NAME.HAG") as it stores the archive's name in the table. False
// after "Error reading hash file" when the file is too short for its entry
// table. A failed read or seek throws CheckedError after the lines before it.
bool ReadHashFile(HashFileReader& reader, TArchiveTable& archives);

}  // namespace tharn
