// SPDX-License-Identifier: MIT
// A mod package over any bytes in memory (libzip reads it from the buffer):
// the ZIP, mod.json and each member as the readers check them, then the mod
// over the sample game's catalogue, which decodes every member against the
// game's own bytes, and each entry it overlays opened, which decodes it
// again. Nothing is written. A package that reads must write its mod.json
// back in a form that reads again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "catalogue/Catalogue.h"
#include "common/CheckedError.h"
#include "mod/ModFile.h"
#include "mod/ModJson.h"
#include "mod/ModdedCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tharn::Catalogue* const game = [] {
        tharn::Result<tharn::Catalogue> opened =
            tharn::Catalogue::Open(std::string(THARN_SOURCE_DIR) + "/samples/tharn.has");
        if (!opened) std::abort();
        return new tharn::Catalogue(std::move(opened).Value());
    }();
    const tharn::Result<tharn::LoadedMod> mod = tharn::ReadModBytes("fuzz.thmod", {data, data + size});
    if (!mod) return 0;
    if (!tharn::ParseModJson(tharn::ModJsonText(mod.Value().package)).Ok()) std::abort();
    tharn::Catalogue modded = *game;
    try {
        // The overlaid entries decode again each time they are opened.
        if (tharn::OverlayMod(modded, mod.Value()).empty())
            for (std::size_t i = 0; i < modded.Entries().size(); ++i)
                if (modded.Entries()[i].changed_by_mod) (void)modded.OpenEntry(i);
    } catch (const tharn::CheckedError&) {
        // A read of the game that fails, not the mod's doing.
    }
    return 0;
}
