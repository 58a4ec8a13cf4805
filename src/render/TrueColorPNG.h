// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "render/Raster.h"

namespace tharn {

// Writes the picture as an 8-bit truecolour PNG (no alpha), every pixel's
// red, green and blue kept exactly. A picture without pixels cannot be a
// PNG; that, and creating, writing or closing the file, throw CheckedError.
void SaveTrueColorPNG(const std::string& file_name, const Raster& picture);

}  // namespace tharn
