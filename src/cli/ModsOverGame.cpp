// SPDX-License-Identifier: MIT
#include "cli/ModsOverGame.h"

#include "cli/CommandOptions.h"
#include "common/Console.h"

#if THARN_HAS_MODS
#include "mod/ModFile.h"
#include "mod/ModdedCatalogue.h"
#endif

namespace tharn::cli {

// Reads the mods in the order given and stops at the first one that cannot be read, so the
// catalogue is handed to the overlay only once all of them have loaded. The overlay's problems are
// then printed together, one line each, and any problem gives nullopt. A build without mod support
// refuses every call.
std::optional<std::vector<LaidMod>> LayModsOver(Catalogue& catalogue, const std::vector<std::string>& paths) {
#if THARN_HAS_MODS
    std::vector<LoadedMod> mods;
    for (const std::string& path : paths) {
        Result<LoadedMod> mod = ReadModFile(path);
        if (!mod) {
            FlushOutput();
            WriteShownErrorLine("tharn: " + path + ": " + mod.Reason());
            return std::nullopt;
        }
        mods.push_back(std::move(mod).Value());
    }
    const std::vector<Refusal> problems = OverlayMods(catalogue, mods);
    if (!problems.empty()) {
        FlushOutput();
        for (const Refusal& problem : problems) WriteShownErrorLine("tharn: " + problem.Message());
        return std::nullopt;
    }
    std::vector<LaidMod> laid;
    for (const LoadedMod& mod : mods) laid.push_back({mod.path, mod.package.name, mod.package.version});
    return laid;
#else
    static_cast<void>(catalogue);
    FlushOutput();
    // Names the first path only, so the caller must pass at least one.
    WriteError("tharn: " + paths.front() +
               ": mod packages are not supported by this build (it has no libzip, zstd and Nettle)\n");
    return std::nullopt;
#endif
}

}  // namespace tharn::cli
