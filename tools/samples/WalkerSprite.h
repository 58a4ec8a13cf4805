// SPDX-License-Identifier: MIT
#pragma once

#include "formats/SSWriter.h"

namespace tharn::samples {

// The sample sprite file: a figure walking to the right in eight frames of
// 32 x 48 pixels (index 0 is the clear background), with its palette.
SSContents DrawWalkerSprite();

}  // namespace tharn::samples
