// SPDX-License-Identifier: MIT
// The names an export writes and the folders it writes them to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/PathNames.h"

namespace tharn {

// The file name without its folder and its last extension ("hall" of
// "samples/hall.tt"); a name that is all extension (".tt") is kept whole.
std::string ExportBaseName(std::string_view path);

// The manifest an export of the named file writes: BASE.json.
std::string ExportManifestName(std::string_view path);

// An SS frame's PNG: BASE_NN.png, NN the frame number padded as spritedump
// pads it (to the digits of the block's frame count); frames of the second
// sprite block on carry the block's number too (counted from 0 as the
// frames are, so the second block is 1): BASE_1_NN.png.
std::string FrameImageName(std::string_view base, std::size_t sprite_block, std::int32_t frame, std::int32_t frame_count);

}  // namespace tharn
