// SPDX-License-Identifier: MIT
#include "atlas/WalkLayerScenes.h"

#include <string>
#include <string_view>

#include "atlas/AtlasText.h"
#include "common/DirectorySearch.h"

namespace tharn {

namespace {

// Finds a walk layer's scenes by comparing last path components in one pass, keeping the scenes
// that tie for the longest matching artbase.
std::string_view LastComponent(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool BeginsWithIgnoringCase(std::string_view text, std::string_view start) {
    return start.size() <= text.size() && NamesEqualIgnoringCase(text.substr(0, start.size()), start);
}

}  // namespace

std::vector<std::size_t> ScenesOfWalkLayer(const AtlasContents& contents, const AtlasEntry& layer) {
    const std::string_view layer_name = LastComponent(layer.name);
    std::vector<std::size_t> scenes;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < contents.scenes.size(); ++i) {
        // Kept in a named string because the view below points into it.
        const std::string artbase_text = GameText(contents.scenes[i].def.artbase);
        const std::string_view artbase = LastComponent(artbase_text);
        // For the layer "hallwalk.cod", the artbase "ha" is kept first, "hall" then clears it,
        // "HALL" joins at the same length 4, and a later "ha" is skipped as shorter.
        if (artbase.empty() || artbase.size() < longest || !BeginsWithIgnoringCase(layer_name, artbase)) continue;
        if (artbase.size() > longest) scenes.clear();
        longest = artbase.size();
        scenes.push_back(i);
    }
    return scenes;
}

}  // namespace tharn
