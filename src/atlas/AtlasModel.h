// SPDX-License-Identifier: MIT
// What a game export found and wrote: the model the atlas's pages and
// game.json are made from. Texts are UTF-8; paths are relative to the
// output folder, "/" between folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "formats/GameFileKind.h"
#include "scene/DEFTypes.h"

namespace tharn {

struct AtlasEntry {
    std::size_t slot = 0;     // in the hash file's entry table
    std::string archive;      // "GLOBAL.HAG"
    std::string name;         // the stored name
    GameFileKind kind = GameFileKind::kOther;
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::string file;                // "files/GLOBAL/NAME"; empty when it was not written
    std::vector<std::string> pngs;   // tharn export's PNGs of it, its manifest last
    std::size_t frames = 0;          // SS: the frame PNGs among them
    std::string failure;             // why something of it was not written; empty when all was
};

struct AtlasScene {
    std::size_t entry = 0;       // index in the export's entries
    std::string page;            // "scenes/scene-12.html"
    TDEF def;                    // as parsed: texts in the game's bytes (Windows-1252)
    bool parsed = false;         // ParseDEF returned 0
    std::vector<std::string> diagnostics;
    std::string background_name;  // the background as found ("GLOBAL.HAG:hall.tt"), or as asked for
    std::string background_png;   // the plain background; empty when none was drawn
    std::string overlays_png;     // every overlay drawn over it
    std::string thumbnail_png;    // the background shrunk for the index
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t thumbnail_width = 0;
    std::int32_t thumbnail_height = 0;
    std::vector<std::string> status_parts;  // HotspotStatusPart of each hotspot, in order
    std::string failure;
};

// A mod laid over the game before it was exported (tharn game export --mod).
struct AtlasMod {
    std::string file;  // its last component only
    std::string name;  // as its mod.json gives them; may be empty
    std::string version;
};

struct AtlasContents {
    std::string hash_file;       // its last component only
    std::vector<AtlasMod> mods;  // in the order they were laid over the game; none for the game as it is
    std::vector<AtlasEntry> entries;
    std::vector<AtlasScene> scenes;
    // What failed, each naming the entry as its file ("GLOBAL.HAG:gfx/a.ss").
    std::vector<Refusal> failures;
    std::vector<std::string> written;  // every file written, in order
};

}  // namespace tharn
