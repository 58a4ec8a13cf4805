// SPDX-License-Identifier: MIT
// TViewerState, what the viewer holds for its whole run.
#pragma once

#include <string>
#include <vector>

#include "render/Raster.h"
#include "scene/DEFTypes.h"

namespace tharn {

// What the viewer holds for its whole run: the open scene (the initial value
// until the first Open DEF), its background picture (empty until the first
// background is loaded) and the scene's text lines. The windows work on one
// of these; they never create or replace its parts.
struct TViewerState {
    TDEF CurrentDEF;
    Raster Background;
    std::vector<std::string> DEFText;
};

}  // namespace tharn
