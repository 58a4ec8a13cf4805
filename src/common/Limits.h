// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tharn {

// The limits the readers enforce on what a file's header promises. A header
// beyond them is reported as the format's invalid-file answer or as a checked
// failure, as each reader documents; nothing is allocated for it. The
// detailed header checks tell a header beyond them ("too large for us")
// apart from one that is not of the format at all.
struct Limits {
    // The 8-bit BMP writer's row length and row counter are 16-bit.
    static constexpr std::int32_t kMaxImageWidth = 65532;
    static constexpr std::int32_t kMaxImageHeight = 65535;
    // Entries a palette block can hold.
    static constexpr std::int32_t kMaxPaletteEntries = 256;
    // Slots of the hash file's archive table.
    static constexpr int kArchiveSlots = 10;
    // A picture this small may always be allocated, whatever its file could
    // fill: a TT file with few or no tiles still gets its zero-filled
    // picture, and an SS frame its zero pixels.
    static constexpr std::int64_t kSmallImageBytes = 1024 * 1024;
    // An SS frame may ask for at most this many pixels per byte of its
    // packed data (a 2-byte run gives 255), unless it is small.
    static constexpr std::int64_t kPixelsPerPackedByte = 255;
    // The largest background the viewer, the renderer and the previews
    // take: its raster holds 4 bytes a pixel, so 8192 x 8192 pixels are
    // 256 MiB; the game's own are 640 x 480. A larger picture is refused from
    // its header, before its tiles are read or anything is allocated for it.
    static constexpr std::int32_t kMaxBackgroundSide = 16384;
    static constexpr std::int64_t kMaxBackgroundPixels = std::int64_t{8192} * 8192;

    // Whether a picture of this size is one those readers take. An import
    // holds the pictures it would write to it, so that a few bytes of
    // manifest or PNG never ask for gigabytes of pixels.
    static constexpr bool PictureFits(std::int64_t width, std::int64_t height) {
        if (width < 0 || height < 0 || width > kMaxBackgroundSide || height > kMaxBackgroundSide) return false;
        return width * height <= kMaxBackgroundPixels;
    }
};

// The limits of Limits::PictureFits, as reason lines tell them.
inline constexpr const char* kLargestPicture = "the largest accepted is 16384 per side and 8192 x 8192 pixels";
static_assert(Limits::kMaxBackgroundSide == 16384 && Limits::kMaxBackgroundPixels == std::int64_t{8192} * 8192,
              "kLargestPicture tells the limits");

}  // namespace tharn
