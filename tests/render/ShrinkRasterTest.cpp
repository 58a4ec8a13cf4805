// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "render/ShrinkRaster.h"

namespace tharn {
namespace {

// A picture's size and the limit for its longer side, then the size expected after shrinking.
struct SizeCase {
    std::int32_t width, height, longest_side;
    std::int32_t shrunk_width, shrunk_height;
};

class ShrunkSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ShrunkSizeTest, TheLongerSideBecomesTheLimitAndTheShorterFollows) {
    const SizeCase& c = GetParam();
    const ShrunkSize size = ShrunkSizeOf(c.width, c.height, c.longest_side);
    EXPECT_EQ(size.width, c.shrunk_width);
    EXPECT_EQ(size.height, c.shrunk_height);
    // The raster's pixels do not matter here; this checks that ShrinkRaster makes a picture of the
    // size ShrunkSizeOf promises.
    const Raster shrunk = ShrinkRaster(Raster(c.width, c.height), c.longest_side);
    EXPECT_EQ(shrunk.Width(), c.shrunk_width);
    EXPECT_EQ(shrunk.Height(), c.shrunk_height);
}

// The shorter side is scaled by limit / longer side and rounded: 161 x 100 gives 100 * 160 / 161 =
// 99.38, so 99. For 1000 x 3 the result of 0.48 would round to 0 and is raised to 1, whereas a
// side that is 0 from the start stays 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ShrunkSizeTest,
                         testing::Values(SizeCase{320, 200, 160, 160, 100},   // the samples' scenes
                                         SizeCase{640, 480, 160, 160, 120},
                                         SizeCase{480, 640, 160, 120, 160},   // upright
                                         SizeCase{161, 100, 160, 160, 99},    // 99.38 rounds down
                                         SizeCase{300, 299, 160, 160, 159},   // 159.47 rounds down
                                         SizeCase{300, 301, 160, 159, 160},
                                         SizeCase{1000, 3, 160, 160, 1},      // never below one row
                                         SizeCase{160, 160, 160, 160, 160},   // already small: kept
                                         SizeCase{7, 3, 160, 7, 3},           // never enlarged
                                         SizeCase{0, 5, 160, 0, 5}));

TEST(ShrinkRasterTest, EachPixelIsTheRoundedMeanOfItsBlock) {
    // 4 x 2 into 2 x 1: two 2 x 2 blocks.
    Raster picture(4, 2);
    // Columns 0 and 1 make the left block. The channels are averaged apart, so each is given its
    // own sum there: red 10, green 11 and blue 2.
    picture.SetPixel(0, 0, 0x000000);
    picture.SetPixel(1, 0, 0x0A0B01);
    picture.SetPixel(0, 1, 0x000000);
    picture.SetPixel(1, 1, 0x000001);  // blue 2 / 4 = 0.5 rounds up to 1
    // The right block mixes two red and two green pixels, so both channels add up to 510.
    picture.SetPixel(2, 0, 0xFF0000);
    picture.SetPixel(3, 0, 0xFF0000);
    picture.SetPixel(2, 1, 0x00FF00);
    picture.SetPixel(3, 1, 0x00FF01);  // blue 1 / 4 rounds down to 0
    const Raster shrunk = ShrinkRaster(picture, 2);
    ASSERT_EQ(shrunk.Width(), 2);
    ASSERT_EQ(shrunk.Height(), 1);
    EXPECT_EQ(shrunk.Pixel(0, 0), 0x030301u);  // 10/4 = 2.5 -> 3, 11/4 = 2.75 -> 3
    EXPECT_EQ(shrunk.Pixel(1, 0), 0x808000u);  // 510/4 = 127.5 -> 128
    // Pixel gives the colour alone, so the opaque top byte is checked in the stored word.
    EXPECT_EQ(shrunk.Data()[0] >> 24, 0xFFu);
}

TEST(ShrinkRasterTest, UnevenBlocksCoverEveryPixelOnce) {
    // 5 columns into 2: blocks of 2 and 3 columns; each pixel's colour is
    // its column, so the means tell the blocks' bounds.
    Raster picture(5, 5);
    // The values run from 0 to 120 and stay within the blue channel, so no mean spills into
    // another one.
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 5; ++x) picture.SetPixel(x, y, static_cast<TColorRGB>(x * 30));
    const Raster shrunk = ShrinkRaster(picture, 2);
    ASSERT_EQ(shrunk.Width(), 2);
    ASSERT_EQ(shrunk.Height(), 2);
    for (std::int32_t y = 0; y < 2; ++y) {
        // Were column 2 counted in the left block, this mean would be (0 + 30 + 60) / 3 = 30.
        EXPECT_EQ(shrunk.Pixel(0, y), 15u);  // (0 + 30) / 2
        EXPECT_EQ(shrunk.Pixel(1, y), 90u);  // (60 + 90 + 120) / 3
    }
}

TEST(ShrinkRasterTest, APictureWithinTheLimitIsCopied) {
    // The longer side equals the limit of 3 exactly, the largest size that is kept.
    Raster picture(3, 2);
    for (std::int32_t x = 0; x < 3; ++x) picture.SetPixel(x, 1, static_cast<TColorRGB>(0x123456 + x));
    const Raster shrunk = ShrinkRaster(picture, 3);
    // Row 0 was never set, and is compared too, so untouched pixels must survive the copy as well.
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(shrunk.Pixel(x, y), picture.Pixel(x, y));
}

TEST(ShrinkRasterTest, ASideBelowOneIsRefused) {
    // Zero and a negative limit are both tried, one on each function, since callers may ask for
    // the size without shrinking.
    EXPECT_THROW(ShrinkRaster(Raster(4, 4), 0), std::invalid_argument);
    EXPECT_THROW(ShrunkSizeOf(4, 4, -1), std::invalid_argument);
}

}  // namespace
}  // namespace tharn
