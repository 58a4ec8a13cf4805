// SPDX-License-Identifier: MIT
// What an 8-bit BMP file written by the converters must hold, byte for byte
// and as Qt's independent decoder reads it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ByteOrder.h"
#include "common/Palette.h"
#include "support/TestSupport.h"

namespace tharn::test {

// The 8-bit BMP file of a picture, laid out field by field: headers,
// palette, rows bottom-up padded with zeros to a multiple of 4.
inline Bytes ReferenceBmp(std::int32_t width, std::int32_t height, const TPalette& palette, const Bytes& pixels) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3u) / 4u * 4u;
    const std::uint32_t image_size = stride * static_cast<std::uint32_t>(height);
    Bytes file = {'B', 'M'};
    PutU32(file, 1078 + image_size);  // file size
    PutU32(file, 0);                  // two reserved words
    PutU32(file, 1078);               // offset of the rows
    PutU32(file, 40);                 // info header size
    PutI32(file, width);
    PutI32(file, height);
    PutU16(file, 1);  // planes
    PutU16(file, 8);  // bits per pixel
    PutU32(file, 0);  // no compression
    PutU32(file, image_size);
    for (int field = 0; field < 4; ++field) PutU32(file, 0);  // resolutions, colours used, important colours
    file.insert(file.end(), palette.begin(), palette.end());
    for (std::int32_t row = height - 1; row >= 0; --row) {
        const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
        file.insert(file.end(), begin, begin + width);
        file.insert(file.end(), stride - static_cast<std::uint32_t>(width), 0);
    }
    return file;
}

// Reads the BMP back through Qt and compares its size, colour table and
// pixel indices with the picture.
inline void ExpectQtDecodes(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                            const TPalette& palette, const Bytes& pixels) {
    DecodedBmp decoded = DecodeBmpWithQt(path);
    ASSERT_TRUE(decoded.ok) << path;
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    ASSERT_TRUE(decoded.indexed);
    ASSERT_EQ(decoded.color_table.size(), 256u);
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        std::uint32_t opaque = 0xFF000000u | (std::uint32_t{palette[4 * entry + 2]} << 16) |
                               (std::uint32_t{palette[4 * entry + 1]} << 8) | palette[4 * entry];
        EXPECT_EQ(decoded.color_table[static_cast<std::size_t>(entry)], opaque) << "palette slot " << entry;
    }
    EXPECT_EQ(decoded.indices, pixels);
}

}  // namespace tharn::test
