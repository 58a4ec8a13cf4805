// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "render/TrueColorBMP.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

TEST(TrueColorBMPTest, WritesUncompressedBottomUpRowsPaddedToFourBytes) {
    test::TempDir dir;
    Raster picture(3, 2, 0x000000);
    picture.SetPixel(0, 0, 0x010203);  // top row
    picture.SetPixel(2, 0, 0xFF8000);
    picture.SetPixel(1, 1, 0x0A0B0C);  // bottom row
    SaveTrueColorBMP((dir / "p.bmp").string(), picture);

    const test::Bytes expected = {
        'B', 'M',                // signature
        0x4E, 0, 0, 0,           // file size: 54 + 2 rows of 12 bytes
        0, 0, 0, 0,              // reserved
        54, 0, 0, 0,             // offset of the pixels
        40, 0, 0, 0,             // info header size
        3, 0, 0, 0,              // width
        2, 0, 0, 0,              // height: positive, bottom row first
        1, 0,                    // colour planes
        24, 0,                   // bits per pixel
        0, 0, 0, 0,              // compression: none
        24, 0, 0, 0,             // image data size
        0, 0, 0, 0, 0, 0, 0, 0,  // resolution
        0, 0, 0, 0, 0, 0, 0, 0,  // colours used, important colours
        0, 0, 0, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0,     // bottom row, blue green red, 3 padding bytes
        0x03, 0x02, 0x01, 0, 0, 0, 0x00, 0x80, 0xFF, 0, 0, 0,  // top row
    };
    EXPECT_EQ(test::ReadFileBytes(dir / "p.bmp"), expected);
}

TEST(TrueColorBMPTest, QtReadsBackEveryColourExactly) {
    test::TempDir dir;
    Raster picture(5, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) picture.SetPixel(x, y, static_cast<TColorRGB>(0x102030 * (x + 5 * y + 1)) & 0xFFFFFF);
    SaveTrueColorBMP((dir / "p.bmp").string(), picture);
    const test::DecodedBmp decoded = test::DecodeBmpWithQt(dir / "p.bmp");
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    EXPECT_FALSE(decoded.indexed);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(decoded.rgb[static_cast<std::size_t>(y * 5 + x)] & 0xFFFFFFu, picture.Pixel(x, y)) << x << "," << y;
}

TEST(TrueColorBMPTest, FailuresAreCheckedErrorsNamingTheFile) {
    test::TempDir dir;
    const std::string unwritable = (dir / "missing" / "p.bmp").string();
    try {
        SaveTrueColorBMP(unwritable, Raster(1, 1));
        FAIL() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.File(), unwritable);
    }
    EXPECT_THROW(TrueColorBMPHeader("big", 65532, 65535), CheckedError);
    EXPECT_EQ(TrueColorBMPHeader("ok", 0, 0).size(), 54u);  // file header 14, info header 40
}

}  // namespace
}  // namespace tharn
