// SPDX-License-Identifier: MIT
// A drawn picture written in the format its file name asks for.
#pragma once

#include <string>
#include <string_view>

#include "render/Raster.h"

namespace tharn {

enum class PictureFormat { kBMP, kPNG };

// PNG when the name ends in ".png" in any letter case, BMP for every other.
PictureFormat PictureFormatOf(std::string_view file_name);

// SaveTrueColorPNG or SaveTrueColorBMP, by PictureFormatOf; failures throw
// CheckedError as those do.
void SavePicture(const std::string& file_name, const Raster& picture);

}  // namespace tharn
