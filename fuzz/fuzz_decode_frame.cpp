// SPDX-License-Identifier: MIT
// DecodeFrame on any packed data and any frame size: the first two bytes give
// the pixel count, the rest is the packed data, and the packed length told to
// the decoder may differ from the data's length by a little either way.
#include <cstdlib>

#include "formats/SSFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::int32_t pixel_count = data[0] | (data[1] << 8);
    std::int32_t slack = static_cast<std::int32_t>(data[2] % 5) - 2;
    tharn::TBuffer packed(data + 3, data + size);
    tharn::TBuffer pixels(static_cast<std::size_t>(pixel_count), 0);
    std::int32_t packed_length = static_cast<std::int32_t>(packed.size()) + slack;
    tharn::DecodeFrame(packed, pixels, packed_length, pixel_count);
    if (pixels.size() != static_cast<std::size_t>(pixel_count)) std::abort();
    return 0;
}
