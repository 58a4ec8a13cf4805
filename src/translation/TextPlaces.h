// SPDX-License-Identifier: MIT
// The texts a player reads: each hotspot's name, verb and prep, the words
// of the status text. A place is one of them in one scene of the game, the
// unit a translation is made of.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "common/Result.h"

namespace tharn {

enum class TextField { kName, kVerb, kPrep };
inline constexpr std::array<TextField, 3> kTextFields = {TextField::kName, TextField::kVerb, TextField::kPrep};

// "name", "verb" or "prep", the scene format's own keys.
std::string_view TextFieldName(TextField field);

struct TextPlace {
    std::size_t entry = 0;    // the scene's entry in the catalogue
    std::string scene;        // its path as tharn hag extract lays it out, "ROOMS/hall.def"
    std::size_t hotspot = 0;  // counted from 1, in the order of the file
    TextField field = TextField::kName;
    std::string source;  // the stored bytes

    // "ROOMS/hall.def:hotspot 3:name": how translation files name the place.
    std::string Id() const;
};

struct GameTexts {
    // Scene by scene in table order, then hotspot by hotspot and name, verb,
    // prep; empty texts are no places, as there is nothing to translate.
    std::vector<TextPlace> places;
    // A scene that cannot be read or parsed, or that has no path of its own
    // (its name is refused by the extraction rules, or another scene lands
    // on its path): left out, each named.
    std::vector<Refusal> failures;
};

// Every player-visible text of the catalogue's scenes (a mod laid over it
// included).
GameTexts CollectGameTexts(const Catalogue& catalogue);

// The path tharn hag extract gives an entry, or empty where extraction
// refuses its name.
std::string ExtractedPathOf(const CatalogueEntry& entry);

}  // namespace tharn
