// SPDX-License-Identifier: MIT
// The TT header check and tiledump's tile assembly on any bytes in memory:
// both assemblies (into an image vector and into image memory) give the
// same picture, and never one larger than the file could fill. (The model
// reader over the same bytes has its own target, fuzz_tt_model.)
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/CheckedError.h"
#include "common/Limits.h"
#include "common/MemoryInput.h"
#include "formats/TTFormat.h"

namespace {
constexpr std::uint64_t kLargestUnfilledPicture = 64 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    tharn::MemoryInput input("picture.tt", file);
    tharn::TTTHeader header;
    try {
        if (!tharn::CheckTTHeader(input, header)) return 0;
        // A small file may name a picture of up to a mebibyte of zeros; its
        // tiles take the same steps as those of a smaller one, and the time
        // goes to clearing memory rather than to the reader.
        const std::uint64_t picture_bytes = std::uint64_t{static_cast<std::uint32_t>(header.Width)} *
                                            static_cast<std::uint32_t>(header.Height);
        if (picture_bytes > 4 * std::uint64_t{size} + kLargestUnfilledPicture) return 0;
        const std::vector<std::uint8_t> image = tharn::AssembleTiles(input, header);
        if (image.size() > std::max<std::size_t>(size, tharn::Limits::kSmallImageBytes))
            std::abort();  // a picture larger than its file could fill
        input.Seek(tharn::kTTHeaderSize);
        tharn::ImageMemory memory = tharn::AssembleTilesToImageMemory(input, header);
        if (memory.size() != image.size() || std::memcmp(memory.data(), image.data(), image.size()) != 0)
            std::abort();
    } catch (const tharn::CheckedError&) {
        // Tile data cut short: the reader's checked failure.
    } catch (const std::bad_alloc&) {
        // Memory that cannot be had is a checked failure.
    }
    return 0;
}
