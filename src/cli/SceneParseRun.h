// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "common/CheckedError.h"
#include "scene/DEFParser.h"

namespace tharn::cli {

// ParseDEF for tharn's scene commands: a numeral that cannot be converted is
// reported like any other checked failure, as "FILE: REASON".
inline std::int32_t ParseSceneFile(const std::string& file, TDEF& def, const DiagnosticSink& sink,
                                   HotspotKeeping keeping = HotspotKeeping::kAll) {
    try {
        return ParseDEF(file, def, sink, keeping);
    } catch (const DEFConversionError& error) {
        throw CheckedError(file, error.what());
    }
}

// 0 read, 2 not a valid scene, 3 cannot be opened.
inline int SceneExitStatus(std::int32_t result) {
    if (result == DEF_E_OPEN) return 3;
    if (result == DEF_E_PARSE) return 2;
    return 0;
}

}  // namespace tharn::cli
