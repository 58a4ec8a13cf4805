// SPDX-License-Identifier: MIT
#include "atlas/AtlasText.h"

#include "common/Windows1252.h"

namespace tharn {

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

std::string ScriptJson(const nlohmann::ordered_json& value) {
    // ensure_ascii leaves only ASCII, so the three characters are the only
    // ones to change; inside a JSON string \u003c reads back as "<".
    const std::string text = value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    std::string safe;
    safe.reserve(text.size());
    for (char character : text) {
        switch (character) {
            case '<': safe += "\\u003c"; break;
            case '>': safe += "\\u003e"; break;
            case '&': safe += "\\u0026"; break;
            default: safe += character;
        }
    }
    return safe;
}

std::string GameText(std::string_view bytes) { return Windows1252ToUtf8(bytes); }

}  // namespace tharn
