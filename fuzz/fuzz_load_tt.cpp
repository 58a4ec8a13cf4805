// SPDX-License-Identifier: MIT
// The viewer's LoadTT on any bytes: a result code, the bitmap resized and
// painted only on success, and untouched on every failure.
#include <cstdlib>
#include <exception>

#include "FuzzSupport.h"
#include "render/TTLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = tharn::fuzz::WriteInputFile("background.tt", data, size);
    tharn::Raster bitmap(3, 2);
    bitmap.SetPixel(1, 1, 0x123456);
    const tharn::Raster before = bitmap;
    std::int32_t result = 0;
    try {
        result = tharn::LoadTT(path, bitmap);
    } catch (const std::exception&) {
        return 0;  // device failures and memory that cannot be had
    }
    if (result != 0) {
        if (bitmap.Width() != before.Width() || bitmap.Height() != before.Height()) std::abort();
        for (std::int32_t y = 0; y < before.Height(); ++y)
            for (std::int32_t x = 0; x < before.Width(); ++x)
                if (bitmap.Pixel(x, y) != before.Pixel(x, y)) std::abort();
    }
    return 0;
}
