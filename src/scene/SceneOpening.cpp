// SPDX-License-Identifier: MIT
#include "scene/SceneOpening.h"

#include <cstdio>

#include "common/Utf8Text.h"

namespace tharn {

std::string BackgroundAssetName(std::string_view artbase) { return std::string(artbase) + ".tt"; }

// Only the first "%s" is replaced, and a text without one comes back unchanged. The name goes in
// after the search, so a "%s" inside it is left alone.
std::string FillIn(std::string_view text, std::string_view name) {
    std::string filled(text);
    const std::size_t mark = filled.find("%s");
    if (mark != std::string::npos) filled.replace(mark, 2, EscapeInvalidUtf8(name));
    return filled;
}

std::string ParseDEFMessage(std::int32_t code, std::string_view file_name) {
    if (code == 0) return {};
    if (code == DEF_E_OPEN) return FillIn(kCouldNotOpenText, file_name);
    if (code == DEF_E_PARSE) return FillIn(kErrorParsingText, file_name);
    // Eight digits and the terminating zero. The cast shows a negative code by its bit pattern, so
    // -1 ends the text with FFFFFFFF.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(code));
    return std::string(kParseDEFUnknownText) + digits;
}

namespace {

// A box text, empty for success, as a result.
Result<void> Refused(std::string box_text) {
    // Works because ParseDEFMessage gives an empty text for code 0 alone; every other code yields
    // a message and so a refusal.
    if (box_text.empty()) return {};
    return Refusal{std::move(box_text)};
}

}  // namespace

Result<void> ReadScene(const std::string& file_name, TDEF& def, const DiagnosticSink& sink) {
    return Refused(ParseDEFMessage(ParseDEF(file_name, def, sink), file_name));
}

Result<void> ReadScene(Input& input, std::string_view shown, TDEF& def, const DiagnosticSink& sink) {
    return Refused(ParseDEFMessage(ParseDEF(input, def, sink), shown));
}

Result<void> ReadSceneAsset(const AssetSource& source, std::string_view name, TDEF& def, const DiagnosticSink& sink) {
    OpenedAsset opened = source.Open(name);
    if (opened.input == nullptr) return Refusal{ParseDEFMessage(DEF_E_OPEN, opened.shown)};
    // The local opened owns the input and keeps it alive until the parse has returned.
    return ReadScene(*opened.input, opened.input->Name(), def, sink);
}

}  // namespace tharn
