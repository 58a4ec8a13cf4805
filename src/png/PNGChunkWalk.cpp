// SPDX-License-Identifier: MIT
#include "png/PNGChunkWalk.h"

#include <cstring>

namespace tharn {

namespace {

// Steps from one chunk header to the next by the stored lengths, passing over data and CRCs
// unread, and counts PLTE until a second one settles the answer.
constexpr std::uint64_t kSignatureBytes = 8;
constexpr std::uint64_t kLengthAndType = 8;
constexpr std::uint64_t kCRCBytes = 4;
constexpr std::uint32_t kLargestLength = 0x7FFFFFFFu;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

bool HasSecondPalette(const EightBytesAt& read_at) {
    int palettes = 0;
    std::uint8_t chunk[kLengthAndType];
    for (std::uint64_t offset = kSignatureBytes; read_at(offset, chunk);) {
        const std::uint32_t length = BigEndian32(chunk);
        if (length > kLargestLength) return false;
        if (std::memcmp(chunk + 4, "PLTE", 4) == 0 && ++palettes > 1) return true;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return false;
        // The sum is 64-bit, so a length near 2^31 cannot wrap it: an IHDR of 13 bytes at offset 8
        // leads to offset 33.
        offset += kLengthAndType + length + kCRCBytes;
    }
    return false;
}

}  // namespace tharn
