// SPDX-License-Identifier: MIT
// `tharn text import` and `tharn text check`: a translation file laid over
// the game's texts, giving each scene whose texts change its new bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "common/Result.h"
#include "translation/TextPlaces.h"
#include "translation/TranslationFile.h"

namespace tharn {

// The messages of a translation file, whatever its format; a CSV row is a
// message whose context is its place. Refused: a file that cannot be read,
// is too large or is malformed (naming the line where the format tells it).
Result<std::vector<TranslationMessage>> ReadTranslationFile(const std::string& path);

struct ChangedScene {
    std::size_t entry = 0;  // in the catalogue
    std::size_t slot = 0;   // in the hash file's table
    std::string path;       // as tharn hag extract lays it out
    std::string bytes;      // the scene file with its new texts
    bool written_anew = false;  // see RewrittenScene
};

struct TranslationOutcome {
    // The file's messages: with a translation, without one, and marked fuzzy
    // (a fuzzy one counts only here, and its source text is kept).
    std::size_t translated = 0;
    std::size_t untranslated = 0;
    std::size_t fuzzy = 0;
    // Each text that cannot go into the game, named by its scene and place
    // ("hotspot 3 name: ..."); such a text keeps its source, the others of
    // its scene still change.
    std::vector<Refusal> refusals;
    // In table order; only scenes whose bytes change.
    std::vector<ChangedScene> scenes;
    std::size_t texts_changed = 0;
};

// Lays the messages over the texts. A place takes the message of its own
// context (a CSV row, a PO message of --context) with its source text, else
// the message of its source text without a context; an empty or fuzzy
// translation keeps the source. Refused, each by its place: a character the
// game cannot store, a double quote (a scene's string ends at the first), a
// control character, and a message whose context names a place of the game
// that holds another source text.
TranslationOutcome ApplyTranslation(const Catalogue& catalogue, const GameTexts& texts,
                                    const std::vector<TranslationMessage>& messages);

}  // namespace tharn
