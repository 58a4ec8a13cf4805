// SPDX-License-Identifier: MIT
// The whole game out of its archives into one folder: every entry as a file
// (files/), every picture as PNG with its manifest (png/), every scene drawn
// plain, with all its overlays and as a thumbnail, the atlas's pages and
// game.json. It works
// over a catalogue, so that whatever gives one (a hash file, a set with a
// mod laid over it) can be exported. Nothing here prints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/Progress.h"
#include "atlas/AtlasModel.h"
#include "catalogue/Catalogue.h"

namespace tharn {

struct GameExportRequest {
    std::string output_folder;  // created when missing
    unsigned jobs = 1;          // entries worked on at a time
    // The mods the catalogue shows laid over the game, for the pages to
    // name (file: as the caller names it; the pages keep its last component).
    std::vector<AtlasMod> mods;
};

struct GameExportOutcome {
    AtlasContents contents;
    std::uint64_t entries_written = 0;  // entries whose every file was written
    std::uint64_t scenes_drawn = 0;
    bool Failed() const { return !contents.failures.empty(); }
};

// Exports the catalogue. A failed entry (its archive missing, its name
// refused, its picture damaged, its scene's background missing ...) is
// listed in the outcome's failures, told to report_failure as it happens,
// and the rest goes on. Throws CheckedError, before anything is written,
// when the output folder cannot be opened or holds something but an earlier
// atlas (ClearEarlierAtlas: an earlier atlas loses what its export wrote
// first), and on failures of the system. The pages name the hash file by its
// last component only, never by a full path.
GameExportOutcome ExportGame(const Catalogue& catalogue, const GameExportRequest& request,
                             const std::function<void(const Refusal&)>& report_failure,
                             ProgressSink* progress = nullptr);

}  // namespace tharn
