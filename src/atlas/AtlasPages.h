// SPDX-License-Identifier: MIT
// The atlas's pages over what a game export wrote: index.html, a page per
// scene, the sprite and layer pages, the failures page when anything failed,
// the style sheet and the script, and game.json. Every text of the game is
// escaped where it is put.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "atlas/AtlasModel.h"
#include "atlas/AtlasOutput.h"

namespace tharn {

// The page texts, each made from the contents alone.
std::string IndexPage(const AtlasContents& contents);
std::string ScenePage(const AtlasContents& contents, std::size_t scene_index);
std::string SpritesPage(const AtlasContents& contents);
std::string LayersPage(const AtlasContents& contents);
std::string FailuresPage(const AtlasContents& contents);

// The data a scene page's script draws from: the size, the rails, and per
// hotspot its rectangle, centre, facing, feet and status text part.
nlohmann::ordered_json ScenePageData(const AtlasScene& scene);

// game.json: the catalogue, the scenes with every parsed field, the
// failures and every file written.
nlohmann::ordered_json GameJson(const AtlasContents& contents);

// The style sheet and the script the pages use.
std::string_view AtlasStyleSheet();
std::string_view AtlasScript();

// The files every atlas may write at the top of its folder, whatever its
// game: the style sheet, the script, the pages of its own and game.json.
const std::vector<std::string>& AtlasFixedFiles();

// Writes every page, the style sheet, the script and game.json (last),
// adding each to contents.written. Failures throw CheckedError.
void WriteAtlas(AtlasOutput& output, AtlasContents& contents);

}  // namespace tharn
