// SPDX-License-Identifier: MIT
// A game export's output folder as the export finds it. A folder that is
// new or empty is used as it is. One that holds an earlier atlas (known by
// its game.json) first loses what that export wrote: every path its
// game.json lists and the atlas's own files; what else stands there stays,
// folders included. Any other folder that holds something is refused, so
// that two games never mix in one atlas.
#pragma once

#include "atlas/AtlasOutput.h"
#include "common/Result.h"

namespace tharn {

// The reason of a folder that holds something but no earlier atlas.
inline constexpr const char* kFolderNotAnAtlas =
    "the folder holds files but no atlas (give an empty folder, or one that tharn game export wrote)";

// Readies the folder of output as above. Refused, naming the folder (or its
// game.json), with nothing removed: a folder that holds something but no
// earlier atlas, and a game.json that lists a path outside its folder. A
// failure to read the folder or to remove a file throws CheckedError.
Result<void> ClearEarlierAtlas(AtlasOutput& output);

}  // namespace tharn
