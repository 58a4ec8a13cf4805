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

std::optional<std::vector<std::uint8_t>> ReadEntry(const Catalogue& catalogue, std::size_t index) {
    Result<std::unique_ptr<Input>> opened = catalogue.OpenEntry(index);
    if (!opened) return std::nullopt;
    const std::unique_ptr<Input> input = std::move(opened).Value();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input->Size()));
    input->ReadExact(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

std::vector<Refusal> OverlayMod(Catalogue& catalogue, const LoadedMod& mod) {
    std::vector<Refusal> problems;
    std::vector<std::pair<std::size_t, std::shared_ptr<const std::vector<std::uint8_t>>>> overlays;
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
        Result<std::vector<std::uint8_t>> new_bytes = NewBytesOf(mod, i, *old_bytes);
        if (!new_bytes) {
            problems.push_back(ModProblem(mod.path, entry.name, new_bytes.Reason()));
            continue;
        }
        overlays.emplace_back(index.Value(), std::make_shared<const std::vector<std::uint8_t>>(std::move(new_bytes).Value()));
    }
    if (!problems.empty()) return problems;
    for (auto& [index, bytes] : overlays) catalogue.OverlayEntry(index, std::move(bytes));
    return problems;
}

}  // namespace tharn
