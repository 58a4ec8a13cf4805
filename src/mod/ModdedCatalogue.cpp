// SPDX-License-Identifier: MIT
#include "mod/ModdedCatalogue.h"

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

std::vector<std::uint8_t> ReadWhole(Input& input) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input.Size()));
    input.Seek(0);
    input.ReadExact(bytes.data(), bytes.size());
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadEntry(const Catalogue& catalogue, std::size_t index) {
    Result<std::unique_ptr<Input>> opened = catalogue.OpenEntry(index);
    if (!opened) return std::nullopt;
    return ReadWhole(*opened.Value());
}

}  // namespace

std::vector<Refusal> OverlayMod(Catalogue& catalogue, const LoadedMod& mod) {
    std::vector<Refusal> problems;
    std::vector<std::pair<std::size_t, std::size_t>> overlays;  // catalogue entry, mod entry
    for (std::size_t i = 0; i < mod.package.entries.size(); ++i) {
        const ModEntry& entry = mod.package.entries[i];
        const Result<std::size_t> index = FindEntry(catalogue, entry);
        if (!index) {
            problems.push_back(ModProblem(mod.path, entry.name, index.Reason()));
            continue;
        }
        const CatalogueEntry& game = catalogue.Entries()[index.Value()];
        std::optional<std::vector<std::uint8_t>> old_bytes;
        if (game.size == entry.old_size) old_bytes = ReadEntry(catalogue, index.Value());
        if (!old_bytes || !BytesAre(*old_bytes, entry.old_size, entry.old_sha256)) {
            problems.push_back(ModProblem(mod.path, entry.name, kOtherDataReason));
            continue;
        }
        // Decoded to check them, then let go: the overlay decodes them again
        // each time the entry is opened, so that a mod of many large
        // entries never has them all in memory.
        const Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, i, *old_bytes);
        if (!new_bytes) {
            problems.push_back(ModProblem(mod.path, entry.name, new_bytes.Reason()));
            continue;
        }
        overlays.emplace_back(index.Value(), i);
    }
    if (!problems.empty()) return problems;
    for (const auto& [index, i] : overlays) {
        catalogue.OverlayEntry(index, mod.package.entries[i].new_size,
                               [mod, i](Input& original) -> Result<std::shared_ptr<const std::vector<std::uint8_t>>> {
                                   Result<std::vector<std::uint8_t>> bytes = NewBytesOf(mod, i, ReadWhole(original));
                                   if (!bytes) return ModProblem(mod.path, mod.package.entries[i].name, bytes.Reason());
                                   return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).Value());
                               });
    }
    return problems;
}

}  // namespace tharn
