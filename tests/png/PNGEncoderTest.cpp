// SPDX-License-Identifier: MIT
// The PNGs the toolkit writes, read back by the project's decoder and by
// Qt's reader as an independent one.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <stdexcept>

#include "common/CheckedError.h"
#include "png/PNGDecoder.h"
#include "png/PNGEncoder.h"
#include "png/PNGFixtures.h"
#include "render/Raster.h"
#include "render/TrueColorPNG.h"

namespace tharn {
namespace {

// Holds a picture without checking it, so that the failure tests can build ones that break the
// encoder's rules.
struct IndexedPicture {
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> indices;
    std::vector<PNGColor> palette;

    IndexedPNGImage Image() const { return {width, height, indices, palette}; }
};

// Indices that use every palette entry; colours that differ per entry.
IndexedPicture MakeIndexed(std::int32_t width, std::int32_t height, std::size_t palette_size) {
    // Steps of 31 visit each entry once in any palette_size pixels in a row, as long as the size
    // is no multiple of 31 and the picture has that many pixels. With 16 entries the indices start
    // 5, 4, 3. Entry 40 has the colour 40, 215, 24, as 40 * 7 = 280 wraps at 256.
    IndexedPicture picture{width, height, {}, {}};
    for (std::size_t i = 0; i < palette_size; ++i)
        picture.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i * 7)});
    for (std::int32_t i = 0; i < width * height; ++i)
        picture.indices.push_back(static_cast<std::uint8_t>((static_cast<std::size_t>(i) * 31 + 5) % palette_size));
    return picture;
}

// Data that Qt cannot read gives a null image, which the caller has to test for before using it.
QImage ReadWithQt(const test::Bytes& png) {
    QImage image;
    image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG");
    return image;
}

struct IndexedCase {
    std::int32_t width;
    std::int32_t height;
    std::size_t palette_size;
};

class IndexedRoundTripTest : public testing::TestWithParam<IndexedCase> {};

// The indices must come back as written, not just the colours they stand for, so an encoder that
// reorders the palette would fail here.
TEST_P(IndexedRoundTripTest, DecodesToTheSameIndicesAndPalette) {
    const IndexedPicture picture = MakeIndexed(GetParam().width, GetParam().height, GetParam().palette_size);
    const DecodedPNG decoded = DecodePNG(EncodeIndexedPNG(picture.Image()));
    ASSERT_TRUE(decoded.Decoded()) << decoded.reason;
    EXPECT_EQ(decoded.header.width, static_cast<std::uint32_t>(picture.width));
    EXPECT_EQ(decoded.header.height, static_cast<std::uint32_t>(picture.height));
    EXPECT_EQ(decoded.header.bit_depth, 8);
    EXPECT_EQ(decoded.header.color_type, PNGColorType::kIndexed);
    EXPECT_FALSE(decoded.header.interlaced);
    EXPECT_FALSE(decoded.header.has_trns);
    EXPECT_EQ(decoded.indices, picture.indices);
    ASSERT_EQ(decoded.palette.size(), picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const PNGColor& color = picture.palette[i];
        // With no transparency chunk in the file, as checked above, each entry has to decode as
        // opaque.
        EXPECT_EQ(decoded.palette[i], (PNGPaletteEntry{color.red, color.green, color.blue, 255})) << i;
    }
}

TEST_P(IndexedRoundTripTest, QtReadsTheSameIndicesAndColours) {
    const IndexedPicture picture = MakeIndexed(GetParam().width, GetParam().height, GetParam().palette_size);
    const QImage image = ReadWithQt(EncodeIndexedPNG(picture.Image()));
    ASSERT_FALSE(image.isNull());
    // pixelIndex and colorTable below only mean something for an image with a colour table, so
    // another format ends the test here.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.width(), picture.width);
    ASSERT_EQ(image.height(), picture.height);
    // The table has just the colours given: a palette filled up to 256 entries would fail.
    ASSERT_EQ(image.colorTable().size(), static_cast<qsizetype>(picture.palette.size()));
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const PNGColor& color = picture.palette[i];
        EXPECT_EQ(image.colorTable()[static_cast<qsizetype>(i)], qRgb(color.red, color.green, color.blue)) << i;
    }
    // Stops at the first wrong pixel, as one shifted row would otherwise print thousands of
    // failures.
    for (std::int32_t y = 0; y < picture.height; ++y)
        for (std::int32_t x = 0; x < picture.width; ++x)
            ASSERT_EQ(image.pixelIndex(x, y), picture.indices[static_cast<std::size_t>(y * picture.width + x)]);
}

// From a single pixel with a single colour to a full palette of 256. One picture is wider than 255
// pixels and one taller, so a size cut to one byte would show; 1 x 300 also gives rows of one
// index.
INSTANTIATE_TEST_SUITE_P(Sizes, IndexedRoundTripTest,
                         testing::Values(IndexedCase{1, 1, 1}, IndexedCase{7, 3, 2}, IndexedCase{64, 40, 16},
                                         IndexedCase{321, 17, 256}, IndexedCase{1, 300, 200}),
                         [](const auto& info) {
                             // Gives names such as 7x3_2colours, built only from characters gtest
                             // accepts in a test's name.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(info.param.palette_size) + "colours";
                         });

// Every pixel a different colour, with the top byte of some words not 0xFF
// to show that it is not written.
Raster PatternRaster(std::int32_t width, std::int32_t height) {
    // Pixel (3, 0) is 0x030609 with 0x7F000000 over it, so 0x7F030609, and must come back as 3, 6,
    // 9. In pixel (1, 0), 0x00010203, the top byte is 0.
    Raster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            raster.Row(y)[x] = static_cast<std::uint32_t>(x * 0x010203 + y * 0x300507) ^ (x % 3 == 0 ? 0x7F000000u : 0);
    return raster;
}

// The bytes a reader must return: red, green and blue from bits 16, 8 and 0, and always 255 for
// alpha in place of the word's top byte. 0x7F030609 becomes 3, 6, 9, 255.
std::vector<std::uint8_t> RasterRGBA(const Raster& raster) {
    std::vector<std::uint8_t> rgba;
    for (std::int32_t y = 0; y < raster.Height(); ++y)
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            const TColorRGB color = raster.Pixel(x, y);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                                     static_cast<std::uint8_t>(color), 255});
        }
    return rgba;
}

TEST(TrueColorPNGTest, KeepsEveryColourExactly) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {37, 23}, {300, 2}}) {
        const Raster raster = PatternRaster(width, height);
        const test::Bytes png = EncodeTrueColorPNG({raster.Width(), raster.Height(), raster.Data()});
        const DecodedPNG decoded = DecodePNG(png);
        ASSERT_TRUE(decoded.Decoded()) << decoded.reason;
        EXPECT_EQ(decoded.header.color_type, PNGColorType::kTrueColor);
        EXPECT_EQ(decoded.header.bit_depth, 8);
        EXPECT_EQ(decoded.rgba, RasterRGBA(raster));
        std::uint32_t qt_width = 0;
        std::uint32_t qt_height = 0;
        const auto qt = test::DecodeRGBAWithQt(png, qt_width, qt_height);
        // Qt's result is empty when it cannot read the file, so this has to hold before the value
        // is used.
        ASSERT_TRUE(qt.has_value());
        EXPECT_EQ(*qt, RasterRGBA(raster));
    }
}

// Equal bytes are enough here: that they decode to the right colours is shown by the test above.
TEST(TrueColorPNGTest, RasterFileHoldsTheEncodedBytes) {
    test::TempDir dir;
    const Raster raster = PatternRaster(20, 10);
    const std::string file = (dir / "picture.png").string();
    SaveTrueColorPNG(file, raster);
    EXPECT_EQ(test::ReadFileBytes(file), EncodeTrueColorPNG({raster.Width(), raster.Height(), raster.Data()}));
}

// Every sample value comes back as the grey it was written as, in the
// decoder and in Qt, and the file holds the encoded bytes.
TEST(GreyPNGTest, KeepsEverySampleAsItsGrey) {
    test::Bytes samples(256 * 3);
    // As 7 is odd, multiples of it taken modulo 256 pass through all 256 values before repeating,
    // so each row of 256 holds every grey once: 0, 7, 14 and so on, with 3 at i = 37.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>((i * 7) % 256);
    const GreyPNGImage image{256, 3, samples};
    const test::Bytes png = EncodeGreyPNG(image);
    const DecodedPNG decoded = DecodePNG(png);
    ASSERT_TRUE(decoded.Decoded()) << decoded.reason;
    EXPECT_EQ(decoded.header.color_type, PNGColorType::kGrey);
    EXPECT_EQ(decoded.header.bit_depth, 8);
    std::vector<std::uint8_t> rgba;
    // A grey sample stands for equal red, green and blue, and is opaque.
    for (std::uint8_t grey : samples) rgba.insert(rgba.end(), {grey, grey, grey, 255});
    EXPECT_EQ(decoded.rgba, rgba);
    std::uint32_t qt_width = 0;
    std::uint32_t qt_height = 0;
    const auto qt = test::DecodeRGBAWithQt(png, qt_width, qt_height);
    ASSERT_TRUE(qt.has_value());
    EXPECT_EQ(*qt, rgba);
    test::TempDir dir;
    SaveGreyPNG((dir / "grey.png").string(), image);
    EXPECT_EQ(test::ReadFileBytes(dir / "grey.png"), png);
}

TEST(IndexedPNGFileTest, FileHoldsTheEncodedBytes) {
    test::TempDir dir;
    const IndexedPicture picture = MakeIndexed(50, 30, 256);
    const std::string file = (dir / "picture.png").string();
    SaveIndexedPNG(file, picture.Image());
    EXPECT_EQ(test::ReadFileBytes(file), EncodeIndexedPNG(picture.Image()));
}

TEST(PNGEncoderFailureTest, AnEmptyPictureIsRefusedBeforeTheFileIsMade) {
    test::TempDir dir;
    const std::string file = (dir / "empty.png").string();
    // No width but a height of 5: one side of 0 is enough to be refused, and the message has to
    // give both numbers.
    const Raster empty(0, 5);
    try {
        SaveTrueColorPNG(file, empty);
        // Reached only if nothing was thrown; it marks the failure and leaves the test.
        FAIL() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.File(), file);
        EXPECT_EQ(error.Reason(), "a PNG cannot hold a picture of 0 x 5 pixels");
    }
    // The other way round: a width of 4 and no rows, with a usable palette, so that only the
    // height is at fault.
    const IndexedPicture none = MakeIndexed(4, 0, 2);
    EXPECT_THROW(SaveIndexedPNG(file, none.Image()), CheckedError);
    // Checked after both saves, so neither the true-colour nor the indexed one may leave even an
    // empty file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THROW(EncodeIndexedPNG(none.Image()), CheckedError);
}

TEST(PNGEncoderFailureTest, AFileThatCannotBeCreatedNamesIt) {
    test::TempDir dir;
    // The directory "missing" is never made, so the file cannot be opened; the picture itself is
    // valid. Only the file's name is checked, not the wording of the reason.
    const std::string file = (dir / "missing/picture.png").string();
    const IndexedPicture picture = MakeIndexed(2, 2, 2);
    try {
        SaveIndexedPNG(file, picture.Image());
        FAIL() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.File(), file);
    }
}

TEST(PNGEncoderFailureTest, AnImageThatBreaksItsRulesIsRefusedBeforeAnyByte) {
    // A valid picture of 16 pixels and 4 colours; each copy below breaks one rule, so each refusal
    // has a single cause.
    IndexedPicture picture = MakeIndexed(4, 4, 4);
    IndexedPicture no_palette = picture;
    no_palette.palette.clear();
    IndexedPicture long_palette = picture;
    // One entry more than an 8-bit index can reach. The indices stay below 4, so only the
    // palette's length is wrong.
    long_palette.palette.resize(257);
    IndexedPicture outside = picture;
    // Four colours have the indices 0 to 3, so 4 is the smallest one outside.
    outside.indices[9] = 4;
    IndexedPicture short_indices = picture;
    // Leaves 15 indices for 4 x 4 pixels; an encoder that trusted the size would read past the
    // end.
    short_indices.indices.pop_back();
    for (const IndexedPicture* bad : {&no_palette, &long_palette, &outside, &short_indices})
        EXPECT_THROW(EncodeIndexedPNG(bad->Image()), CheckedError);
    test::TempDir dir;
    // Saving has to check the indices before it creates the file, or a refused picture would leave
    // a broken one on disk.
    EXPECT_THROW(SaveIndexedPNG((dir / "bad.png").string(), outside.Image()), CheckedError);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

}  // namespace
}  // namespace tharn
