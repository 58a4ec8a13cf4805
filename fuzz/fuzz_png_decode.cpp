// SPDX-License-Identifier: MIT
// The PNG decoder on any bytes, from memory and through an input: both give
// the same answer, and a decoded picture holds exactly the pixels its header
// names, every index inside its palette.
#include <cstdlib>
#include <new>

#include "common/MemoryInput.h"
#include "png/PNGDecoder.h"

namespace {

// Limits small enough that the fuzzer's memory limit is never the answer.
tharn::PNGDecodeLimits FuzzLimits() {
    tharn::PNGDecodeLimits limits;
    limits.max_decoded_bytes = std::size_t{64} << 20;
    limits.max_chunk_cache_bytes = std::size_t{8} << 20;
    limits.max_chunk_bytes = std::size_t{8} << 20;
    return limits;
}

void CheckConsistent(const tharn::DecodedPNG& decoded) {
    if (!decoded.Decoded()) {
        if (decoded.reason.empty() || !decoded.rgba.empty() || !decoded.indices.empty()) std::abort();
        return;
    }
    const std::size_t pixels = std::size_t{decoded.header.width} * decoded.header.height;
    if (decoded.Indexed()) {
        if (decoded.indices.size() != pixels || decoded.palette.empty() || decoded.palette.size() > 256) std::abort();
        for (std::uint8_t index : decoded.indices)
            if (index >= decoded.palette.size()) std::abort();
    } else if (decoded.rgba.size() != 4 * pixels) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const tharn::DecodedPNG from_memory = tharn::DecodePNG({data, size}, FuzzLimits());
        CheckConsistent(from_memory);
        tharn::MemoryInput input("fuzz.png", {data, data + size});
        const tharn::DecodedPNG from_input = tharn::DecodePNG(input, FuzzLimits());
        if (from_input.status != from_memory.status || from_input.rgba != from_memory.rgba ||
            from_input.indices != from_memory.indices || !(from_input.palette == from_memory.palette))
            std::abort();
    } catch (const std::bad_alloc&) {
        // Memory that cannot be had is a checked failure.
    }
    return 0;
}
