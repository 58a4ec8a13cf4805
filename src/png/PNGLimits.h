// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/Limits.h"

namespace tharn {

// What the PNG decoder accepts. A file beyond them is answered "too big for
// us" (PNGDecodeStatus::kTooBig) before anything is allocated for it.
struct PNGDecodeLimits {
    // The largest picture the toolkit's formats hold.
    std::uint32_t max_width = static_cast<std::uint32_t>(Limits::kMaxImageWidth);
    std::uint32_t max_height = static_cast<std::uint32_t>(Limits::kMaxImageHeight);
    // The decoder's whole pixel buffer: indices, or 8-bit RGBA (16-bit
    // samples are decoded at full width first, so they count double).
    std::size_t max_decoded_bytes = std::size_t{1} << 30;
    // One ancillary chunk (text, ICC profile, EXIF ...) and all of them
    // together; compressed text counts at its inflated size.
    std::size_t max_chunk_bytes = std::size_t{16} << 20;
    std::size_t max_chunk_cache_bytes = std::size_t{64} << 20;
};

// DEFLATE cannot inflate one byte to more than 1032 (a 258-byte match in two
// bits), so a file whose scanlines would need more is cut or damaged, and is
// refused before its pixel buffer is allocated.
inline constexpr std::uint64_t kMaxDeflateRatio = 1032;

}  // namespace tharn
