// SPDX-License-Identifier: MIT
// A translation file as the round trip sees it, whatever its format: the
// messages with their source text, the translation (empty while there is
// none), whether a translator marked it as fuzzy, and the places it is used.
// Texts are UTF-8, the game's stand-ins shown as their letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace tharn {

enum class TranslationFormat {
    kPo,   // gettext's portable object, translations filled in
    kPot,  // its template, every translation empty
    kCsv,  // one row per place: id, scene, hotspot, field, source, translation
};

// Told by the file name's last extension, letter case ignored: ".po",
// ".pot" or ".csv". Refused for any other name.
Result<TranslationFormat> TranslationFormatOf(std::string_view file_name);

struct TranslationMessage {
    // gettext's msgctxt: a message translated apart from others of the same
    // source text. has_context tells an empty context from none.
    bool has_context = false;
    std::string context;
    std::string source;
    std::string translation;
    bool fuzzy = false;
    // The places ("ROOMS/hall.def:hotspot 3:name") where the source is used:
    // the PO file's references, a CSV row's id.
    std::vector<std::string> places;
};

// The largest translation file read: far more than every text of a game
// (200 scenes hold about 10,000 texts, some 400 KB of PO), and little enough
// that reading a hostile one costs little.
inline constexpr std::uint64_t kMaxTranslationFileBytes = 64ull << 20;

}  // namespace tharn
