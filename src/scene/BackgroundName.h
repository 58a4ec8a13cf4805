// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tharn {

// The background of a scene file: the file's directory part (up to and
// including its last '/'), the scene's artbase with each '\' taken as '/',
// and ".tt". path holds the bytes to open; shown is the same name for
// messages, in UTF-8 with artbase read as Windows-1252.
struct BackgroundName {
    std::string path;
    std::string shown;
};

BackgroundName FormBackgroundName(std::string_view scene_file, std::string_view artbase);

}  // namespace tharn
