// SPDX-License-Identifier: MIT
#include "scene/BackgroundName.h"

#include "common/DirectorySearch.h"
#include "common/PathSeparators.h"

namespace tharn {

BackgroundName FormBackgroundName(std::string_view scene_file, std::string_view artbase) {
    std::string base(artbase);
    for (char& byte : base)
        if (byte == '\\') byte = '/';
    const std::size_t slash = LastSeparator(scene_file);
    // The separator stays in the directory, so the parts join directly: "scenes/bar.def" with
    // artbase "art\bar" gives "scenes/art/bar.tt". Without a separator the directory is empty and
    // the name stays relative to the current folder.
    const std::string directory(slash == std::string_view::npos ? std::string_view() : scene_file.substr(0, slash + 1));
    ResolvedName found = ResolveGameName(directory + base + ".tt");
    return {std::move(found.path), std::move(found.shown)};
}

}  // namespace tharn
