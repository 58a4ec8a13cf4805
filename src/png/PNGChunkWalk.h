// SPDX-License-Identifier: MIT
// A walk over a PNG's chunks that reads only their lengths and types: what
// libspng does not check about the order of the chunks.
#pragma once

#include <cstdint>
#include <functional>

namespace tharn {

// Reads the 8 bytes at an offset from the start of the PNG (its signature);
// false where the file holds fewer.
using EightBytesAt = std::function<bool(std::uint64_t offset, std::uint8_t* eight)>;

// Whether the chunks hold more than one palette (PLTE), before or after
// the image data: the standard allows one, and a second leaves the colours
// of the pixels in doubt. The walk stops at IEND, at a length beyond the
// standard's 2^31 - 1 or where the bytes end: the decoder tells those
// faults itself.
bool HasSecondPalette(const EightBytesAt& read_at);

}  // namespace tharn
