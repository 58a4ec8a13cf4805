// SPDX-License-Identifier: MIT
#include "atlas/AtlasText.h"

#include "common/GameText.h"
#include "common/Windows1252.h"

namespace tharn {

// Prepares game text for the atlas: two functions turn bytes into UTF-8, and the others escape
// text for one place each, namely HTML, script JSON or a URL path. The escapers keep no state and
// go over their input once, so an & they add is not escaped again within a call. A second call
// would turn &amp; into &amp;amp;, so each text is escaped once, where it is put.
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

std::string EncodeUrlPath(std::string_view path) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char character : path) {
        // A plain char may be signed, and a negative byte would give a negative index into the
        // digits.
        const auto byte = static_cast<unsigned char>(character);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved || byte == '/') {
            encoded += character;
            continue;
        }
        encoded += '%';
        // The byte 0xC3 gives 12 and 3, so it is written as %C3.
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 0x0F];
    }
    return encoded;
}

std::string GameText(std::string_view bytes) { return Windows1252ToUtf8(bytes); }

std::string PlayerText(std::string_view bytes) { return GameTextToUtf8(bytes); }

}  // namespace tharn
