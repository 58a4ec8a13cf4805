// SPDX-License-Identifier: MIT
#include "render/SavePicture.h"

#include "render/TrueColorBMP.h"
#include "render/TrueColorPNG.h"

namespace tharn {

// Chooses an encoder from the last four bytes of the file name and passes the raster on unchanged,
// so the picture's content plays no part in the choice.
PictureFormat PictureFormatOf(std::string_view file_name) {
    constexpr std::string_view kExtension = ".png";
    // Keeps the subtraction below from wrapping when the name has fewer than four bytes.
    if (file_name.size() < kExtension.size()) return PictureFormat::kBMP;
    const std::string_view end = file_name.substr(file_name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        // Folds ASCII letters by hand, so the result does not depend on the locale.
        const char letter = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        if (letter != kExtension[i]) return PictureFormat::kBMP;
    }
    return PictureFormat::kPNG;
}

void SavePicture(const std::string& file_name, const Raster& picture) {
    if (PictureFormatOf(file_name) == PictureFormat::kPNG) {
        SaveTrueColorPNG(file_name, picture);
    } else {
        SaveTrueColorBMP(file_name, picture);
    }
}

}  // namespace tharn
