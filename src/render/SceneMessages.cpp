// SPDX-License-Identifier: MIT
#include "render/SceneMessages.h"

#include <cstdio>

#include "render/TTLoader.h"

namespace tharn {

namespace {

// Turns LoadTT's codes into error box texts. Known codes put the background's name into a
// template; others go through UnknownCode, which shows the code instead of the name.
std::string UnknownCode(std::string_view text, std::int32_t code) {
    // Eight digits and the terminating zero; -1 prints as FFFFFFFF.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(code));
    return std::string(text) + digits;
}

}  // namespace

std::string LoadTTMessage(std::int32_t code, std::string_view background_name) {
    if (code == 0) return {};
    if (code == TT_E_OPEN) return FillIn(kCouldNotOpenText, background_name);
    if (code == TT_E_FORMAT) return FillIn(kNotValidTTText, background_name);
    if (code == TT_E_READ) return FillIn(kErrorLoadingText, background_name);
    return UnknownCode(kLoadTTUnknownText, code);
}

}  // namespace tharn
