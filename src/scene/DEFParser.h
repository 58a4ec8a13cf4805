// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "scene/DEFTypes.h"

namespace tharn {

// Result codes of ParseDEF.
inline constexpr std::int32_t DEF_E_OPEN = static_cast<std::int32_t>(0x80010001u);
inline constexpr std::int32_t DEF_E_PARSE = static_cast<std::int32_t>(0x80010002u);

// Where the scanner's and the parser's diagnostic lines go, one call a line
// without its line end. Console programs print them; the viewer passes none.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Reads the scene definition file into def, in place. Returns 0, DEF_E_OPEN
// (def untouched) or DEF_E_PARSE. A numeral that the raising conversion
// cannot convert, and a failed file operation, throw instead of returning
// (std::runtime_error / CheckedError); def is then left partly filled.
std::int32_t ParseDEF(const std::string& file_name, TDEF& def, const DiagnosticSink& sink = {});

}  // namespace tharn
