// SPDX-License-Identifier: MIT
#include "translation/TextPlaces.h"

#include <set>
#include <variant>

#include "archive/EntryTreePath.h"
#include "common/DirectorySearch.h"
#include "common/OutputPath.h"
#include "common/Windows1252.h"
#include "scene/SceneOpening.h"

namespace tharn {

// Gathers the hotspot texts a translation works on, each with the place that names it.
// CollectGameTexts goes through the catalogue in order, asks ExtractedPathOf for a path that no
// earlier scene has taken, reads the scene and records its non-empty fields through FieldOf. A
// scene that fails one of these steps goes into failures and the walk goes on with the next.
// TextPlace::Id joins path, hotspot number and TextFieldName.
std::string_view TextFieldName(TextField field) {
    switch (field) {
    case TextField::kName: return "name";
    case TextField::kVerb: return "verb";
    case TextField::kPrep: return "prep";
    }
    return "name";
}

std::string TextPlace::Id() const {
    return scene + ":hotspot " + std::to_string(hotspot) + ":" + std::string(TextFieldName(field));
}

std::string ExtractedPathOf(const CatalogueEntry& entry) {
    const std::string base = Windows1252ToUtf8(BaseNameOf(entry.archive_name));
    // The base name becomes the first folder, so an empty one or one with a separator inside would
    // shift the levels below it; such an entry gets no path.
    if (base.empty() || base.find_first_of("/\\") != std::string::npos) return {};
    const auto tree = TreePathFor(Windows1252ToUtf8(entry.stored_name));
    const TreePath* path = std::get_if<TreePath>(&tree);
    if (path == nullptr) return {};
    std::string relative = base;
    for (const std::string& folder : path->folders) relative += "/" + folder;
    return relative + "/" + path->file;
}

namespace {

const std::string& FieldOf(const THotspot& hotspot, TextField field) {
    switch (field) {
    case TextField::kName: return hotspot.name;
    case TextField::kVerb: return hotspot.verb;
    case TextField::kPrep: return hotspot.prep;
    }
    return hotspot.name;
}

}  // namespace

GameTexts CollectGameTexts(const Catalogue& catalogue) {
    GameTexts texts;
    std::set<std::string> paths;  // case folded, as the game's lookups ignore case
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CatalogueEntry& entry = entries[index];
        if (entry.kind != GameFileKind::kScene) continue;
        const std::string path = ExtractedPathOf(entry);
        if (path.empty()) {
            texts.failures.push_back({"its name has no path of its own when extracted", entry.ShownName()});
            continue;
        }
        // The path is taken before the scene is opened, so the first scene keeps it even if
        // reading then fails. After "ROOMS/Hall.def", a later "ROOMS/hall.def" is a failure.
        if (!paths.insert(AsciiFolded(path)).second) {
            texts.failures.push_back({"another scene is extracted to " + path, entry.ShownName()});
            continue;
        }
        Result<std::unique_ptr<Input>> input = catalogue.OpenEntry(index);
        if (!input) {
            texts.failures.push_back({input.Reason(), entry.ShownName()});
            continue;
        }
        TDEF def;
        Result<void> read = Refusal{};
        // ReadScene can fail by its result or by throwing DEFConversionError; both end up in read,
        // so the one test below covers them.
        try {
            read = ReadScene(*input.Value(), entry.ShownName(), def);
        } catch (const DEFConversionError& error) {
            read = Refusal{error.what()};
        }
        if (!read) {
            texts.failures.push_back({"the scene cannot be read (" + read.Reason() + ")", entry.ShownName()});
            continue;
        }
        for (std::size_t h = 0; h < def.hotspots.size(); ++h) {
            for (TextField field : kTextFields) {
                const std::string& source = FieldOf(def.hotspots[h], field);
                if (source.empty()) continue;
                // index is the catalogue's, not a count of scenes, while hotspots count from 1:
                // def.hotspots[2] becomes hotspot 3.
                texts.places.push_back({index, path, h + 1, field, source});
            }
        }
    }
    return texts;
}

}  // namespace tharn
