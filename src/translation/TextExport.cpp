// SPDX-License-Identifier: MIT
#include "translation/TextExport.h"

#include <map>
#include <memory>

#include "common/FileOutput.h"
#include "common/GameText.h"
#include "translation/PoFile.h"

namespace tharn {

// Turns the places of a game's texts into messages or rows and writes them to a file. PO files and
// templates get messages, which are merged by source text unless each place is to have its own;
// CSV gets one row per place in either case, since the id tells rows apart. Stored game bytes
// become UTF-8 here, before either writer sees them.
std::vector<TranslationMessage> MessagesForPlaces(const std::vector<TextPlace>& places, bool context_per_place) {
    std::vector<TranslationMessage> messages;
    std::map<std::string, std::size_t> by_source;
    for (const TextPlace& place : places) {
        const std::string source = GameTextToUtf8(place.source);
        if (context_per_place) {
            messages.push_back({true, place.Id(), source, {}, false, {place.Id()}});
            continue;
        }
        // The map holds each source's index in messages, taken before the push below. For the
        // sources A, B, A, the third place finds index 0 and is added to the first message's
        // places.
        auto [found, added] = by_source.try_emplace(source, messages.size());
        if (added) messages.push_back({false, {}, source, {}, false, {}});
        messages[found->second].places.push_back(place.Id());
    }
    return messages;
}

std::vector<CsvRow> CsvRowsForPlaces(const std::vector<TextPlace>& places) {
    std::vector<CsvRow> rows;
    rows.reserve(places.size());
    for (const TextPlace& place : places)
        rows.push_back({place.Id(), place.scene, std::to_string(place.hotspot), std::string(TextFieldName(place.field)),
                        GameTextToUtf8(place.source), {}});
    return rows;
}

std::size_t WriteTranslationFile(const std::string& path, TranslationFormat format, const std::string& project,
                                 const std::vector<TextPlace>& places, bool context_per_place) {
    if (format != TranslationFormat::kCsv) {
        const std::vector<TranslationMessage> messages = MessagesForPlaces(places, context_per_place);
        WritePoFile(path, project, messages);
        return messages.size();
    }
    const std::string text = CsvText(CsvRowsForPlaces(places));
    std::unique_ptr<FileOutput> out = FileOutput::Create(path);
    out->Write(text.data(), text.size());
    out->Close();
    // The header row is not counted.
    return places.size();
}

}  // namespace tharn
