// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/Limits.h"
#include "render/ScaleRaster.h"

namespace tharn {
namespace {

// Every pixel a colour of its own, so a pixel taken from a wrong place shows.
Raster DistinctPixels(std::int32_t width, std::int32_t height) {
    Raster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) raster.SetPixel(x, y, static_cast<TColorRGB>(y * 1000 + x + 1));
    return raster;
}

class ScaleRasterTest : public testing::TestWithParam<int> {};

TEST_P(ScaleRasterTest, EachPixelBecomesABlockOfItsColour) {
    const int factor = GetParam();
    const Raster picture = DistinctPixels(5, 3);
    const Raster scaled = ScaleRaster(picture, factor);
    ASSERT_EQ(scaled.Width(), 5 * factor);
    ASSERT_EQ(scaled.Height(), 3 * factor);
    for (std::int32_t y = 0; y < scaled.Height(); ++y)
        for (std::int32_t x = 0; x < scaled.Width(); ++x)
            ASSERT_EQ(scaled.Pixel(x, y), picture.Pixel(x / factor, y / factor)) << x << "," << y;
    // The words keep their opaque top byte, as the raster writes it.
    EXPECT_EQ(scaled.Data()[0] >> 24, 0xFFu);
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleRasterTest, testing::Range(kMinScale, kMaxScale + 1));

TEST(ScaleRasterLimitsTest, FactorsOutsideOneToEightAreRefused) {
    const Raster picture = DistinctPixels(2, 2);
    EXPECT_THROW(ScaleRaster(picture, 0), std::invalid_argument);
    EXPECT_THROW(ScaleRaster(picture, 9), std::invalid_argument);
    EXPECT_THROW(ScaleRaster(picture, -1), std::invalid_argument);
}

TEST(ScaleRasterLimitsTest, TheResultMustStayWithinTheImageLimits) {
    // Width and height on each side of the limits at factor 8.
    EXPECT_TRUE(ScaledSizeFits(Limits::kMaxImageWidth / 8, 1, 8));
    EXPECT_FALSE(ScaledSizeFits(Limits::kMaxImageWidth / 8 + 1, 1, 8));
    EXPECT_TRUE(ScaledSizeFits(1, Limits::kMaxImageHeight / 8, 8));
    EXPECT_FALSE(ScaledSizeFits(1, Limits::kMaxImageHeight / 8 + 1, 8));
    // And the pixels in all: 16384 x 16384.
    EXPECT_TRUE(ScaledSizeFits(2048, 2048, 8));
    EXPECT_FALSE(ScaledSizeFits(2048, 2049, 8));
    EXPECT_TRUE(ScaledSizeFits(0, 0, 8));
    EXPECT_THROW(ScaleRaster(Raster(8192, 1), 8), std::invalid_argument);
}

TEST(ScaleRasterLimitsTest, AnEmptyPictureStaysEmpty) {
    const Raster scaled = ScaleRaster(Raster(0, 4), 3);
    EXPECT_EQ(scaled.Width(), 0);
    EXPECT_EQ(scaled.Height(), 12);
}

}  // namespace
}  // namespace tharn
