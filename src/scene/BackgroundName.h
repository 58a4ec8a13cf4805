// SPDX-License-Identifier: MIT
// The background-name rule: which file holds a scene's background picture.
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// The background of a scene file, formed as the file's directory part (up to
// and including its last '/'), the scene's artbase with each '\' taken as
// '/', and ".tt", then looked up on disk as a name from the game's data
// (ResolveGameName): each component as its bytes, then as its Windows-1252
// text in UTF-8, each also regardless of ASCII case. path is the file to
// open (the name as formed where nothing matched); shown is the name for
// messages, as it was tried, always valid UTF-8.
struct BackgroundName {
    std::string path;
    std::string shown;
};

BackgroundName FormBackgroundName(std::string_view scene_file, std::string_view artbase);

}  // namespace tharn
