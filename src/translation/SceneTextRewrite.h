// SPDX-License-Identifier: MIT
// Changing a scene's hotspot texts where they stand in its file: every
// other byte (the layout, the spacing, the other keys and their order) stays
// as it was, so that a translation changes nothing but the words.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "common/Result.h"
#include "translation/TextPlaces.h"

namespace tharn {

// The new stored bytes of a text, by hotspot (counted from 1) and field.
using SceneTextChanges = std::map<std::pair<std::size_t, TextField>, std::string>;

struct RewrittenScene {
    std::string bytes;
    // The file's texts could not be found where the parser took them from
    // (a key given twice, a hotspot the parser left out): the scene was
    // written anew as Export DEF writes it, which moves every byte of its
    // layout.
    bool written_anew = false;
};

// The scene file with the texts changed. Each new text must be storable in
// the format (no double quote: a string ends at the first); the caller has
// checked that. Refused: a file that does not parse.
Result<RewrittenScene> RewriteSceneTexts(const std::string& file_bytes, const SceneTextChanges& changes);

}  // namespace tharn
