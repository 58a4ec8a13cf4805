// SPDX-License-Identifier: MIT
#include "mod/ModdedCatalogue.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "common/DirectorySearch.h"
#include "common/Windows1252.h"
#include "mod/ModTargets.h"

namespace tharn {

namespace {

// The catalogue entry of a mod's entry, found as FindModSlot finds it.
Result<std::size_t> FindEntry(const Catalogue& catalogue, const ModEntry& entry) {
    std::optional<std::size_t> found;
    bool archive_known = false;
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CatalogueEntry& candidate = entries[index];
        if (!NamesEqualIgnoringCase(Windows1252ToUtf8(candidate.archive_name), entry.archive)) continue;
        archive_known = true;
        if (!NamesEqualIgnoringCase(Windows1252ToUtf8(candidate.stored_name), entry.name)) continue;
        if (static_cast<std::int64_t>(candidate.slot) == entry.slot) return index;
        if (!found) found = index;
    }
    if (!found)
        return Refusal{archive_known ? "the game has no such entry in " + entry.archive
                                     : "the game has no archive " + entry.archive};
    return *found;
}

std::optional<std::vector<std::uint8_t>> ReadEntry(const Catalogue& catalogue, std::size_t index) {
    Result<std::unique_ptr<Input>> opened = catalogue.OpenEntry(index);
    if (!opened) return std::nullopt;
    const std::unique_ptr<Input> input = std::move(opened).Value();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input->Size()));
    input->ReadExact(bytes.data(), bytes.size());
    return bytes;
}

using Overlay = std::pair<std::size_t, std::shared_ptr<const std::vector<std::uint8_t>>>;

// The catalogue entry and the new bytes of a mod's entry i, or nothing
// when a problem was told.
std::optional<Overlay> CheckedOverlay(const Catalogue& catalogue, const LoadedMod& mod, std::size_t i,
                                      std::vector<Refusal>& problems) {
    const ModEntry& entry = mod.package.entries[i];
    const Result<std::size_t> index = FindEntry(catalogue, entry);
    if (!index) {
        problems.push_back(ModProblem(mod.path, entry.name, index.Reason()));
        return std::nullopt;
    }
    const CatalogueEntry& game = catalogue.Entries()[index.Value()];
    std::optional<std::vector<std::uint8_t>> old_bytes;
    if (game.size == entry.old_size) old_bytes = ReadEntry(catalogue, index.Value());
    if (!old_bytes || !BytesAre(*old_bytes, entry.old_size, entry.old_sha256)) {
        problems.push_back(ModProblem(mod.path, entry.name, kOtherDataReason));
        return std::nullopt;
    }
    Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, i, *old_bytes);
    if (!new_bytes) {
        problems.push_back(ModProblem(mod.path, entry.name, new_bytes.Reason()));
        return std::nullopt;
    }
    return Overlay{index.Value(), std::make_shared<const std::vector<std::uint8_t>>(std::move(new_bytes).Value())};
}

}  // namespace

std::vector<Refusal> OverlayMods(Catalogue& catalogue, std::span<const LoadedMod> mods) {
    std::vector<Refusal> problems;
    std::vector<Overlay> overlays;
    std::map<std::size_t, const LoadedMod*> changed_by;  // catalogue entry -> the mod that changes it
    for (const LoadedMod& mod : mods) {
        for (std::size_t i = 0; i < mod.package.entries.size(); ++i) {
            std::optional<Overlay> overlay = CheckedOverlay(catalogue, mod, i, problems);
            if (!overlay) continue;
            const auto [first, fresh] = changed_by.try_emplace(overlay->first, &mod);
            if (!fresh) {
                problems.push_back(ModProblem(mod.path, mod.package.entries[i].name, "also changed by " + first->second->path));
                continue;
            }
            overlays.push_back(std::move(*overlay));
        }
    }
    if (!problems.empty()) return problems;
    for (auto& [index, bytes] : overlays) catalogue.OverlayEntry(index, std::move(bytes));
    return problems;
}

std::vector<Refusal> OverlayMod(Catalogue& catalogue, const LoadedMod& mod) {
    return OverlayMods(catalogue, std::span<const LoadedMod>(&mod, 1));
}

}  // namespace tharn
