// SPDX-License-Identifier: MIT
#include "render/TrueColorPNG.h"

#include "png/PNGEncoder.h"

namespace tharn {

// Only wraps size and pixel data; the encoder's overload for TrueColorPixels does the writing.
void SaveTrueColorPNG(const std::string& file_name, const Raster& picture) {
    SaveTrueColorPNG(file_name, TrueColorPixels{picture.Width(), picture.Height(), picture.Data()});
}

}  // namespace tharn
