// SPDX-License-Identifier: MIT
#include "render/SceneMessages.h"

#include <cstdio>

#include "common/Utf8Text.h"
#include "render/TTLoader.h"
#include "scene/DEFParser.h"

namespace tharn {

namespace {

// Turns result codes of the scene parser and the background loader into box texts. Code 0 gives an
// empty text, known codes put the file name into a template through FillIn, and the rest go to
// UnknownCode, which appends the code in hex.
std::string UnknownCode(std::string_view text, std::int32_t code) {
    // Room for eight digits and the terminating zero; a negative code prints as its unsigned
    // value, -1 as FFFFFFFF.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(code));
    return std::string(text) + digits;
}

}  // namespace

std::string FillIn(std::string_view text, std::string_view name) {
    std::string filled(text);
    const std::size_t mark = filled.find("%s");
    // Replaces the first mark; a "%s" inside the name itself stays as it is.
    if (mark != std::string::npos) filled.replace(mark, 2, EscapeInvalidUtf8(name));
    return filled;
}

std::string ParseDEFMessage(std::int32_t code, std::string_view file_name) {
    if (code == 0) return {};
    if (code == DEF_E_OPEN) return FillIn(kCouldNotOpenText, file_name);
    if (code == DEF_E_PARSE) return FillIn(kErrorParsingText, file_name);
    return UnknownCode(kParseDEFUnknownText, code);
}

std::string LoadTTMessage(std::int32_t code, std::string_view background_name) {
    if (code == 0) return {};
    if (code == TT_E_OPEN) return FillIn(kCouldNotOpenText, background_name);
    if (code == TT_E_FORMAT) return FillIn(kNotValidTTText, background_name);
    if (code == TT_E_READ) return FillIn(kErrorLoadingText, background_name);
    return UnknownCode(kLoadTTUnknownText, code);
}

}  // namespace tharn
