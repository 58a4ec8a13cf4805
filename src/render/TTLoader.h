// SPDX-License-Identifier: MIT
// LoadTT: the viewer's background loader, a TT file into a true-colour raster.
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"
#include "render/Raster.h"

namespace tharn {

// Result codes of LoadTT.
inline constexpr std::int32_t TT_E_OPEN = static_cast<std::int32_t>(0x80020001u);     // cannot be opened
inline constexpr std::int32_t TT_E_FORMAT = static_cast<std::int32_t>(0x80020002u);   // not a TT file
inline constexpr std::int32_t TT_E_READ = static_cast<std::int32_t>(0x80020003u);     // tile data incomplete, or too large

// True when a picture of this size fits the raster limits of Limits
// (kMaxBackgroundSide on each side, kMaxBackgroundPixels in all).
bool BackgroundSizeFits(std::int32_t width, std::int32_t height);

// Why LoadTT refuses a picture of this size, for a line of its own beside
// the error box's text: "picture too large (W x H; the largest accepted is
// 16384 per side and 8192 x 8192 pixels)". Empty when BackgroundSizeFits.
std::string BackgroundSizeReason(std::int32_t width, std::int32_t height);

// The same for the TT header at the start of the input: empty when it is no
// TT header or its picture fits. Reads only the header; a device failure
// throws CheckedError.
std::string BackgroundSizeReason(Input& input);

// Loads the TT picture into bitmap, which is resized to the picture and
// given the true colour of every pixel. Returns 0 or one of the codes above
// (TT_E_READ also for a picture that BackgroundSizeFits refuses, told from
// its header before anything is read or allocated);
// on every failure bitmap keeps its size and pixels. A device failure while
// the header is read, and running out of memory, throw (bitmap unchanged); a
// failed close after a good load throws with the new picture in place.
std::int32_t LoadTT(const std::string& file_name, Raster& bitmap);

// The same load from an input that the caller opened (a file, or an entry
// of an archive) and closes: 0, TT_E_FORMAT or TT_E_READ, with the same
// exceptions but for the close. The header is read from the input's start.
std::int32_t LoadTT(Input& input, Raster& bitmap);

}  // namespace tharn
