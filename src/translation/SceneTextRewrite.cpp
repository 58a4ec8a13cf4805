// SPDX-License-Identifier: MIT
#include "translation/SceneTextRewrite.h"

#include <optional>
#include <vector>

#include "common/MemoryInput.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "scene/DEFScanner.h"

namespace tharn {

namespace {

// Replaces hotspot texts inside a scene file's bytes. The file is read twice, each time from an
// input of its own: ParseDEF gives the texts as the program understands them, and FindTextSpans
// gives the byte ranges where strings stand. Only when SpansAgree finds both readings equal, and
// each changed text has a span, are the bytes edited in place. Otherwise the changes go into the
// parsed scene, which is exported anew.
struct TextSpan {
    std::uint64_t offset = 0;  // of the text's first byte, after the opening quote
    std::size_t length = 0;
    std::string text;
};

using HotspotSpans = std::map<TextField, TextSpan>;

std::optional<TextField> FieldNamed(std::string_view key) {
    for (TextField field : kTextFields)
        if (TextFieldName(field) == key) return field;
    return std::nullopt;
}

MemoryInput InputOver(const std::string& bytes, const char* name) {
    return MemoryInput(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Where each hotspot's name, verb and prep strings stand, hotspot by hotspot:
// the braces inside the block that follows the word "hotspots". nullopt
// where the file is not laid out so plainly (a key given twice).
std::optional<std::vector<HotspotSpans>> FindTextSpans(const std::string& bytes) {
    MemoryInput input = InputOver(bytes, "scene");
    DEFScanner scanner(input, {});
    std::vector<HotspotSpans> hotspots;
    int depth = 0;
    bool in_hotspots = false;
    bool after_hotspots_word = false;
    std::optional<TextField> key;  // a text key just read
    bool after_colon = false;
    while (scanner.ScanToken()) {
        const TTokenKind kind = scanner.Kind();
        // Depth 0 is the file's top level, depth 1 the inside of the hotspots block and depth 2
        // the inside of one hotspot, so a brace opened at depth 1 starts the next hotspot's entry.
        if (kind == tkOpenBrace) {
            if (depth == 0 && after_hotspots_word) in_hotspots = true;
            else if (depth == 1 && in_hotspots) hotspots.emplace_back();
            ++depth;
        } else if (kind == tkCloseBrace) {
            --depth;
            if (depth == 0) in_hotspots = false;
        }
        // Set after the brace test above, so that an opening brace sees whether the token just
        // before it was the word.
        after_hotspots_word = depth == 0 && kind == tkIdentifier && scanner.Text() == "hotspots";
        if (!in_hotspots || depth != 2) {
            key.reset();
            continue;
        }
        if (kind == tkString && key && after_colon) {
            const std::size_t length = scanner.Text().size();
            // The scanner stands just past the closing quote here. With the position at 50 and a
            // text of 4 bytes, the text starts at 50 - 1 - 4 = 45.
            TextSpan span{scanner.Position() - 1 - length, length, std::string(scanner.Text())};
            if (!hotspots.back().emplace(*key, std::move(span)).second) return std::nullopt;
            key.reset();
            continue;
        }
        if (kind == tkColon && key && !after_colon) {
            after_colon = true;
            continue;
        }
        // Any token that does not continue key, colon, string starts the search over, so a string
        // counts only directly after a text key and its colon.
        key = kind == tkIdentifier ? FieldNamed(scanner.Text()) : std::nullopt;
        after_colon = false;
    }
    return hotspots;
}

const std::string& FieldOf(const THotspot& hotspot, TextField field) {
    switch (field) {
    case TextField::kName: return hotspot.name;
    case TextField::kVerb: return hotspot.verb;
    case TextField::kPrep: return hotspot.prep;
    }
    return hotspot.name;
}

// Casting const away is sound because the hotspot came in as a non-const reference.
std::string& FieldOf(THotspot& hotspot, TextField field) {
    return const_cast<std::string&>(FieldOf(static_cast<const THotspot&>(hotspot), field));
}

// The spans hold exactly the texts the parser read, hotspot for hotspot.
bool SpansAgree(const std::vector<HotspotSpans>& spans, const TDEF& def) {
    if (spans.size() != def.hotspots.size()) return false;
    for (std::size_t h = 0; h < spans.size(); ++h) {
        for (TextField field : kTextFields) {
            const auto found = spans[h].find(field);
            const std::string& parsed = FieldOf(def.hotspots[h], field);
            // A field with no span must have been parsed as empty; a field with a span must hold
            // the same bytes as the parsed one.
            if (found == spans[h].end() ? !parsed.empty() : found->second.text != parsed) return false;
        }
    }
    return true;
}

}  // namespace

Result<RewrittenScene> RewriteSceneTexts(const std::string& file_bytes, const SceneTextChanges& changes) {
    TDEF def;
    MemoryInput input = InputOver(file_bytes, "scene");
    try {
        // The parser can fail by its return value or by an exception; both become the same
        // refusal.
        if (ParseDEF(input, def) != 0) return Refusal{"the scene does not parse"};
    } catch (const DEFConversionError&) {
        return Refusal{"the scene does not parse"};
    }

    const std::optional<std::vector<HotspotSpans>> spans = FindTextSpans(file_bytes);
    bool in_place = spans && SpansAgree(*spans, def);
    for (const auto& [place, text] : changes) {
        const auto& [hotspot, field] = place;
        if (hotspot == 0 || hotspot > def.hotspots.size()) return Refusal{"the scene has no hotspot " + std::to_string(hotspot)};
        // A field the file does not mention has no bytes to replace, so one such change sends the
        // whole scene to the export below.
        if (in_place && !(*spans)[hotspot - 1].contains(field)) in_place = false;
    }
    if (in_place) {
        // Keyed by offset because the changes are ordered by hotspot and field, which need not be
        // their order in the file. Were a text at 100 made longer first, one at 200 would no
        // longer stand there.
        std::map<std::uint64_t, std::pair<std::size_t, const std::string*>> by_offset;
        for (const auto& [place, text] : changes) {
            const TextSpan& span = (*spans)[place.first - 1].at(place.second);
            by_offset[span.offset] = {span.length, &text};
        }
        RewrittenScene rewritten{file_bytes, false};
        // From the end, so that the offsets before each change stay valid.
        for (auto change = by_offset.rbegin(); change != by_offset.rend(); ++change)
            rewritten.bytes.replace(static_cast<std::size_t>(change->first), change->second.first, *change->second.second);
        return rewritten;
    }
    for (const auto& [place, text] : changes) FieldOf(def.hotspots[place.first - 1], place.second) = text;
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    return RewrittenScene{DEFFileText(lines), true};
}

}  // namespace tharn
