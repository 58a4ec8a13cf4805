// SPDX-License-Identifier: MIT
#pragma once

#include "formats/TTWriter.h"

namespace tharn::samples {

// The sample scene's background, 320 x 200 with a 6-bit palette: a hall with
// a ceiling lamp, a striped back wall, a window onto hills under an evening
// sky, a framed picture of a mountain and a pyramid, a panelled door, a table
// with a vase of flowers, a chair, a rug and a chequered floor in perspective.
TTPicture DrawHallPicture();

}  // namespace tharn::samples
