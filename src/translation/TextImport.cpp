// SPDX-License-Identifier: MIT
#include "translation/TextImport.h"

#include <map>
#include <memory>
#include <tuple>

#include "common/FileInput.h"
#include "common/GameText.h"
#include "common/Utf8Text.h"
#include "translation/CsvFile.h"
#include "translation/PoFile.h"
#include "translation/SceneTextRewrite.h"

namespace tharn {

namespace {

// Reads a translation file and works out which scenes it changes. CSV rows are brought into the
// same message form as PO entries, so ApplyTranslation treats both alike. It matches messages to
// the game's places, checks and converts each translation, gathers the changes by scene entry and
// has RewriteSceneTexts produce the new bytes. The new scenes are handed back in the outcome, not
// written to disk, and a refusal for one text or scene does not stop the others.
Result<std::vector<TranslationMessage>> ReadCsvFile(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) return Refusal{"cannot open: " + opened.Reason()};
    if (opened.Value()->Size() > kMaxTranslationFileBytes)
        return Refusal{"larger than the " + std::to_string(kMaxTranslationFileBytes >> 20) +
                       " MiB a translation file may hold"};
    const std::vector<std::uint8_t> bytes = opened.Value()->ReadAll();
    Result<std::vector<CsvRow>> rows = ParseCsvText(std::string(bytes.begin(), bytes.end()));
    if (!rows) return rows.Refused();
    std::vector<TranslationMessage> messages;
    messages.reserve(rows.Value().size());
    // The id serves as both context and place, so it is copied, while the source and translation
    // can be moved. CSV has no fuzzy mark, so a row counts as translated as soon as its
    // translation is filled.
    for (CsvRow& row : rows.Value())
        messages.push_back({true, row.id, std::move(row.source), std::move(row.translation), false, {row.id}});
    return messages;
}

// The place as refusals name it after its scene: "hotspot 3 name".
std::string PlaceWords(const TextPlace& place) {
    return "hotspot " + std::to_string(place.hotspot) + " " + std::string(TextFieldName(place.field));
}

// The stored bytes of a translation, or why the game cannot take it.
Result<std::string> StoredText(const std::string& translation) {
    // Checked first because the message for other refusals and the conversion below both work on
    // decoded text.
    if (!IsValidUtf8(translation)) return Refusal{"'" + EscapeForTerminal(translation) + "' is not UTF-8 text"};
    // Looking at single bytes is enough: in UTF-8 the bytes of a character beyond ASCII are 0x80
    // or higher, so none can pass for a quote or a control character.
    for (std::size_t at = 0; at < translation.size(); ++at) {
        const auto c = static_cast<unsigned char>(translation[at]);
        if (c == '"') return Refusal{"a double quote, which a scene's text cannot hold"};
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            // Room for "U+", four digits and the ending zero, 7 bytes in all: byte 0x07 is shown
            // as U+0007.
            char number[8];
            std::snprintf(number, sizeof number, "U+%04X", c);
            return Refusal{std::string("a control character (") + number + ")"};
        }
    }
    return GameTextFromUtf8(translation);
}

using MessageKey = std::tuple<bool, std::string, std::string>;  // has context, context, source

}  // namespace

Result<std::vector<TranslationMessage>> ReadTranslationFile(const std::string& path) {
    Result<TranslationFormat> format = TranslationFormatOf(path);
    if (!format) return format.Refused();
    if (format.Value() == TranslationFormat::kCsv) return ReadCsvFile(path);
    return ReadPoFile(path);
}

TranslationOutcome ApplyTranslation(const Catalogue& catalogue, const GameTexts& texts,
                                    const std::vector<TranslationMessage>& messages) {
    TranslationOutcome outcome;
    std::map<MessageKey, const TranslationMessage*> by_key;
    for (const TranslationMessage& message : messages) {
        if (message.fuzzy) ++outcome.fuzzy;
        else if (message.translation.empty()) ++outcome.untranslated;
        else ++outcome.translated;
        // The first message with a given key wins, even when it is fuzzy or empty; later ones are
        // still counted above. The map points into messages, which must stay unchanged while it is
        // used.
        by_key.try_emplace(MessageKey{message.has_context, message.context, message.source}, &message);
    }

    // A context that names a place must hold that place's text.
    std::map<std::string, const TextPlace*> places_by_id;
    for (const TextPlace& place : texts.places) places_by_id.emplace(place.Id(), &place);
    for (const TranslationMessage& message : messages) {
        if (!message.has_context) continue;
        const auto found = places_by_id.find(message.context);
        // A context that matches no place's id is passed over without a refusal, as a context need
        // not be an id.
        if (found == places_by_id.end()) continue;
        const std::string source = GameTextToUtf8(found->second->source);
        if (source != message.source)
            outcome.refusals.push_back({PlaceWords(*found->second) + ": the file's source text '" +
                                            EscapeForTerminal(message.source) + "' is not the game's '" +
                                            EscapeForTerminal(source) + "'",
                                        found->second->scene});
    }

    std::map<std::size_t, SceneTextChanges> changes;  // by entry, in table order
    std::map<std::size_t, std::string> scene_paths;
    for (const TextPlace& place : texts.places) {
        const std::string source = GameTextToUtf8(place.source);
        // A message for this very place goes before one shared by all places with the same text.
        // The source is part of the key, so a message whose source differs from the game's is not
        // applied.
        auto found = by_key.find(MessageKey{true, place.Id(), source});
        if (found == by_key.end()) found = by_key.find(MessageKey{false, {}, source});
        if (found == by_key.end()) continue;
        const TranslationMessage& message = *found->second;
        // If the place's own message is fuzzy or empty, the text stays as it is; the shared
        // message is not tried instead.
        if (message.fuzzy || message.translation.empty()) continue;
        Result<std::string> stored = StoredText(message.translation);
        if (!stored) {
            outcome.refusals.push_back({PlaceWords(place) + ": " + stored.Reason(), place.scene});
            continue;
        }
        // A translation equal to the stored bytes is no change, so a scene with nothing else to
        // change is not rewritten.
        if (stored.Value() == place.source) continue;
        changes[place.entry][{place.hotspot, place.field}] = std::move(stored).Value();
        scene_paths[place.entry] = place.scene;
    }

    // All changes of a scene are applied in one rewrite, because each rewrite starts from the
    // entry's bytes in the catalogue and a second one would lose the first.
    for (auto& [entry, scene_changes] : changes) {
        Result<std::unique_ptr<Input>> input = catalogue.OpenEntry(entry);
        if (!input) {
            outcome.refusals.push_back({input.Reason(), scene_paths[entry]});
            continue;
        }
        const std::vector<std::uint8_t> bytes = input.Value()->ReadAll();
        Result<RewrittenScene> rewritten = RewriteSceneTexts(std::string(bytes.begin(), bytes.end()), scene_changes);
        if (!rewritten) {
            outcome.refusals.push_back({rewritten.Reason(), scene_paths[entry]});
            continue;
        }
        // Counted only once the rewrite has succeeded, so the texts of a refused scene are left
        // out.
        outcome.texts_changed += scene_changes.size();
        outcome.scenes.push_back(
            {entry, catalogue.Entries()[entry].slot, scene_paths[entry], std::move(rewritten.Value().bytes),
             rewritten.Value().written_anew});
    }
    return outcome;
}

}  // namespace tharn
