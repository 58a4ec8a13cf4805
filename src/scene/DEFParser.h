// SPDX-License-Identifier: MIT
// Unit DEFParser: ParseDEF, which reads a scene definition text into a TDEF,
// its result codes, and the numeral conversions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Input.h"
#include "scene/DEFScanner.h"
#include "scene/DEFTypes.h"

namespace tharn {

// Result codes of ParseDEF.
inline constexpr std::int32_t DEF_E_OPEN = static_cast<std::int32_t>(0x80010001u);
inline constexpr std::int32_t DEF_E_PARSE = static_cast<std::int32_t>(0x80010002u);

// Thrown by the raising conversion of a numeral that is a lone "-" or lies
// outside the 32-bit range; what() is "'TEXT' is not a valid integer value".
class DEFConversionError : public std::runtime_error {
public:
    explicit DEFConversionError(std::string_view numeral);
};

// What ParseDEF keeps of the hotspots it reads. kNone is for a check that
// wants only the diagnostics and the result: each hotspot is read and tested
// as ever, then dropped, so that the memory is that of one hotspot however
// many the file holds. Everything else is kept either way.
enum class HotspotKeeping { kAll, kNone };

// Reads the scene definition file into def, in place. Returns 0, DEF_E_OPEN
// (def untouched) or DEF_E_PARSE. A numeral that the raising conversion
// cannot convert (DEFConversionError), and a failed file operation
// (CheckedError), throw instead of returning; def is then left partly filled
// and the file is closed. Diagnostic lines go to sink; none drops them.
std::int32_t ParseDEF(const std::string& file_name, TDEF& def, const DiagnosticSink& sink = {},
                      HotspotKeeping keeping = HotspotKeeping::kAll);

// The same parse over an input that the caller opened and closes: 0 or
// DEF_E_PARSE, with the same exceptions. The input is read in blocks, so it
// may have been read past the place where the parse stopped.
std::int32_t ParseDEF(Input& input, TDEF& def, const DiagnosticSink& sink = {},
                      HotspotKeeping keeping = HotspotKeeping::kAll);

// The two numeral conversions: both accept an optional "-" and decimal digits
// whose value lies in the 32-bit range. The raising one throws
// DEFConversionError, the other returns false, for anything else.
std::int32_t ConvertNumeral(std::string_view numeral);
bool TryConvertNumeral(std::string_view numeral, std::int32_t& value);

}  // namespace tharn
