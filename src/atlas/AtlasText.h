// SPDX-License-Identifier: MIT
// Texts of the game put into the atlas's pages: escaped for HTML, and JSON
// that can stand inside a <script> element without ending it.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tharn {

// The text with &, <, >, " and ' written as character references, safe in
// element content and in quoted attribute values.
std::string EscapeHtml(std::string_view text);

// The JSON text of value for a <script type="application/json"> block or a
// script: every <, > and & is written as \u003c, \u003e, \u0026, so that no
// "</script>" or "<!--" can appear in it; every character that is not ASCII
// is escaped too, so the bytes do not depend on the page's encoding.
std::string ScriptJson(const nlohmann::ordered_json& value);

// A relative path of the output folder as it stands in a link or an image's
// source (RFC 3986): the unreserved characters (letters, digits, "-", ".",
// "_", "~") and "/" stay, every other byte, those of UTF-8 included, is
// written as %HH. A name's "#", "?" or "%" then reaches the file as itself,
// never as a fragment, a query or an escape. The result still goes through
// EscapeHtml in an attribute.
std::string EncodeUrlPath(std::string_view path);

// The game's Windows-1252 bytes as UTF-8, for pages and game.json.
std::string GameText(std::string_view bytes);

// A text the player reads (a hotspot's name, verb and prep, the scene
// text) as UTF-8, the game's bytes for Ä, Ö, Ü and ß shown as those letters.
std::string PlayerText(std::string_view bytes);

}  // namespace tharn
