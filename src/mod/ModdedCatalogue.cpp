// SPDX-License-Identifier: MIT
#include "mod/ModdedCatalogue.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "common/DirectorySearch.h"
#include "common/MemoryBudget.h"
#include "common/Windows1252.h"
#include "mod/ModLimits.h"
#include "mod/ModTargets.h"

namespace tharn {

// One pass does both jobs here: archive_known is set by the first entry of the archive, whatever
// its name, and only picks the wording of the refusal. An archive without entries in the catalogue
// therefore counts as unknown. The result is an index into Entries(), not a slot number.
Result<std::size_t> FindModdedEntry(const Catalogue& catalogue, const ModEntry& entry) {
    std::optional<std::size_t> found;
    bool archive_known = false;
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CatalogueEntry& candidate = entries[index];
        if (!NamesEqualIgnoringCase(Windows1252ToUtf8(candidate.archive_name), entry.archive)) continue;
        archive_known = true;
        if (!NamesEqualIgnoringCase(Windows1252ToUtf8(candidate.stored_name), entry.name)) continue;
        // The comparison is on the slot but the return value is the index, and the two may differ.
        // A match in another slot is only kept in found, as the preferred slot may still follow.
        if (static_cast<std::int64_t>(candidate.slot) == entry.slot) return index;
        if (!found) found = index;
    }
    if (!found)
        return Refusal{archive_known ? "the game has no such entry in " + entry.archive
                                     : "the game has no archive " + entry.archive};
    return *found;
}

namespace {

// Seeks to the start itself, so the position in which the input arrives does not matter.
std::vector<std::uint8_t> ReadWhole(Input& input) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input.Size()));
    input.Seek(0);
    input.ReadExact(bytes.data(), bytes.size());
    return bytes;
}

// An entry that cannot be opened gives nullopt, which OverlayMods reports in the same way as an
// entry holding other data.
std::optional<std::vector<std::uint8_t>> ReadEntry(const Catalogue& catalogue, std::size_t index) {
    Result<std::unique_ptr<Input>> opened = catalogue.OpenEntry(index);
    if (!opened) return std::nullopt;
    return ReadWhole(*opened.Value());
}

// The bytes an overlaid entry is read from while it is open, with the
// share of the budget they hold.
struct HeldBytes {
    // Members are destroyed in reverse order, so with share declared first the bytes are freed
    // before their share of the budget is given up.
    MemoryBudget::Share share;
    std::vector<std::uint8_t> bytes;
};

// Runs each time an overlaid entry is opened, through the callback that OverlayMods registers. The
// original input supplies the old bytes that the mod's data are decoded against.
Result<std::shared_ptr<const std::vector<std::uint8_t>>> DecodeOverlay(const LoadedMod& mod, std::size_t i,
                                                                       Input& original, MemoryBudget& budget) {
    const ModEntry& entry = mod.package.entries[i];
    // The share is taken before the decoding, so the new bytes are counted before they exist. On a
    // refusal it goes with this scope; otherwise it moves into HeldBytes.
    MemoryBudget::Share share = budget.Take(static_cast<std::uint64_t>(entry.new_size));
    Result<std::vector<std::uint8_t>> bytes = NewBytesOf(mod, i, ReadWhole(original));
    if (!bytes) return ModProblem(mod.path, entry.name, bytes.Reason());
    auto held = std::make_shared<HeldBytes>(HeldBytes{std::move(share), std::move(bytes).Value()});
    // The pointer leads to the bytes but shares ownership of the whole HeldBytes, so the share is
    // kept until the last holder of the bytes lets go.
    return std::shared_ptr<const std::vector<std::uint8_t>>(held, &held->bytes);
}

}  // namespace

// Works in two passes: the first checks each entry and only collects overlays, the second
// registers them. No overlay is registered before all the checks are done, which is what leaves
// the catalogue untouched when there are problems.
std::vector<Refusal> OverlayMods(Catalogue& catalogue, std::span<const LoadedMod> mods) {
    std::vector<Refusal> problems;
    struct Overlay {
        std::size_t index;  // in the catalogue
        const LoadedMod* mod;
        std::size_t entry;  // in the mod
    };
    std::vector<Overlay> overlays;
    std::map<std::size_t, const LoadedMod*> changed_by;  // catalogue entry -> the mod that changes it
    for (const LoadedMod& mod : mods) {
        for (std::size_t i = 0; i < mod.package.entries.size(); ++i) {
            const ModEntry& entry = mod.package.entries[i];
            const Result<std::size_t> index = FindModdedEntry(catalogue, entry);
            if (!index) {
                problems.push_back(ModProblem(mod.path, entry.name, index.Reason()));
                continue;
            }
            const CatalogueEntry& game = catalogue.Entries()[index.Value()];
            std::optional<std::vector<std::uint8_t>> old_bytes;
            // An entry of another size cannot match, so it is not read; old_bytes then stays empty
            // and the next test reports it.
            if (game.size == entry.old_size) old_bytes = ReadEntry(catalogue, index.Value());
            if (!old_bytes || !BytesAre(*old_bytes, entry.old_size, entry.old_sha256)) {
                problems.push_back(ModProblem(mod.path, entry.name, kOtherDataReason));
                continue;
            }
            // Decoded to check them, then let go: the overlay decodes them
            // again each time the entry is opened, so that a mod of many
            // large entries never has them all in memory.
            const Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, i, *old_bytes);
            if (!new_bytes) {
                problems.push_back(ModProblem(mod.path, entry.name, new_bytes.Reason()));
                continue;
            }
            // The first entry to pass the checks claims the catalogue entry, and try_emplace
            // leaves that claim in place. If mods A and B both change entry 5, B's is reported as
            // also changed by A. Two entries of one mod that lead to the same place are caught as
            // well.
            const auto [first, fresh] = changed_by.try_emplace(index.Value(), &mod);
            if (!fresh) {
                problems.push_back(ModProblem(mod.path, entry.name, "also changed by " + first->second->path));
                continue;
            }
            overlays.push_back({index.Value(), &mod, i});
        }
    }
    if (!problems.empty()) return problems;
    // The entries open at once (a pool's workers each exporting one) hold
    // their decoded bytes from this budget: two of the largest fit.
    auto budget = std::make_shared<MemoryBudget>(2 * static_cast<std::uint64_t>(ModLimits::kMaxEntryBytes));
    for (const Overlay& overlay : overlays) {
        // The callback outlives this call, while the mods belong to the caller, so it captures a
        // copy of the mod and not the pointer held in overlay.
        const LoadedMod mod = *overlay.mod;
        const std::size_t i = overlay.entry;
        // The budget is captured as a shared pointer: all the callbacks draw on the same one, and
        // it lives as long as any of them.
        catalogue.OverlayEntry(overlay.index, mod.package.entries[i].new_size, [mod, i, budget](Input& original) {
            return DecodeOverlay(mod, i, original, *budget);
        });
    }
    return problems;
}

std::vector<Refusal> OverlayMod(Catalogue& catalogue, const LoadedMod& mod) {
    return OverlayMods(catalogue, std::span<const LoadedMod>(&mod, 1));
}

}  // namespace tharn
