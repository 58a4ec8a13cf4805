// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "formats/SaveBMP2.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// A palette whose every byte differs from its neighbours, reserved bytes
// included, so that a shifted or dropped byte shows.
TPalette DistinctPalette() {
    TPalette palette{};
    for (int i = 0; i < kPaletteBytes; ++i) palette[i] = static_cast<std::uint8_t>(i * 13 + 7);
    return palette;
}

Bytes SaveAndRead(const test::TempDir& dir, std::int32_t width, std::int32_t height, const Bytes& pixels) {
    std::string name = (dir / "out.bmp").string();
    SaveBMP(name, width, height, DistinctPalette(), pixels.data());
    return test::ReadFileBytes(name);
}

TEST(SaveBMP2Test, WritesHeadersPaletteAndBottomUpPaddedRows) {
    // Width 5, height 2: stride 8, 1078 + 16 = 1094 bytes.
    const Bytes headers = {
        'B', 'M',               // signature
        0x46, 0x04, 0x00, 0x00,  // file size 1094
        0x00, 0x00,             // reserved
        0x00, 0x00,             // reserved
        0x36, 0x04, 0x00, 0x00,  // pixel rows at 1078
        0x28, 0x00, 0x00, 0x00,  // info header size 40
        0x05, 0x00, 0x00, 0x00,  // width 5
        0x02, 0x00, 0x00, 0x00,  // height 2 (bottom-up)
        0x01, 0x00,             // planes 1
        0x08, 0x00,             // 8 bits per pixel
        0x00, 0x00, 0x00, 0x00,  // no compression
        0x10, 0x00, 0x00, 0x00,  // image size 16
        0x00, 0x00, 0x00, 0x00,  // horizontal resolution
        0x00, 0x00, 0x00, 0x00,  // vertical resolution
        0x00, 0x00, 0x00, 0x00,  // colours used: all
        0x00, 0x00, 0x00, 0x00,  // important colours
    };
    const Bytes rows = {
        0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x00, 0x00, 0x00,  // buffer row 1
        0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00,  // buffer row 0
    };
    Bytes expected = headers;
    TPalette palette = DistinctPalette();
    expected.insert(expected.end(), palette.begin(), palette.end());
    expected.insert(expected.end(), rows.begin(), rows.end());
    ASSERT_EQ(expected.size(), 1094u);

    test::TempDir dir;
    EXPECT_EQ(SaveAndRead(dir, 5, 2, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}), expected);
}

struct SizeCase {
    std::int32_t width;
    std::int32_t height;
    std::uint32_t stride;
};

class SaveBMP2SizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SaveBMP2SizeTest, RowsArePaddedToTheStrideWithZeros) {
    const SizeCase& c = GetParam();
    Bytes pixels(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(0x80 | (i % 127));
    test::TempDir dir;
    Bytes file = SaveAndRead(dir, c.width, c.height, pixels);

    std::uint32_t image_size = c.stride * static_cast<std::uint32_t>(c.height);
    ASSERT_EQ(file.size(), 1078u + image_size);
    EXPECT_EQ(GetU32(&file[2]), 1078u + image_size);
    EXPECT_EQ(GetI32(&file[18]), c.width);
    EXPECT_EQ(GetI32(&file[22]), c.height);
    EXPECT_EQ(GetU32(&file[34]), image_size);
    for (std::int32_t row = 0; row < c.height; ++row) {
        // File row k holds buffer row height - 1 - k.
        const std::uint8_t* stored = file.data() + 1078 + static_cast<std::size_t>(row) * c.stride;
        const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(c.height - 1 - row) * c.width;
        for (std::uint32_t x = 0; x < c.stride; ++x) {
            std::uint8_t wanted = x < static_cast<std::uint32_t>(c.width) ? source[x] : 0;
            ASSERT_EQ(stored[x], wanted) << "row " << row << " byte " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveBMP2SizeTest,
                         testing::Values(SizeCase{4, 3, 4},      // no padding
                                         SizeCase{1, 2, 4},      // 1 pixel, 3 zero bytes
                                         SizeCase{7, 1, 8},      // 3 pixels past a multiple of 4
                                         SizeCase{3, 0, 4},      // headers and palette only
                                         SizeCase{0, 5, 0},      // rows of length 0
                                         SizeCase{65532, 1, 65532},  // the widest row
                                         SizeCase{512, 3, 512},      // rows written straight from the pixels
                                         SizeCase{513, 2, 516},      // ... with their padding
                                         SizeCase{1025, 600, 1028}));  // ... in several gathered writes

struct BandCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::int32_t band_rows;  // the height of every band but the top one
    bool repeat_row;         // every band one row given again and again
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class SaveBMPBandsTest : public testing::TestWithParam<BandCase> {};

// Whatever bands the rows come in, the file is the one SaveBMP writes of
// the whole picture.
TEST_P(SaveBMPBandsTest, GivesTheFileOfTheWholePicture) {
    const BandCase& c = GetParam();
    const auto width = static_cast<std::size_t>(c.width);
    Bytes picture(width * static_cast<std::size_t>(c.height));
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(c.repeat_row ? (i / width) * 3 + 1 : i * 7 + i / 253);
    test::TempDir dir;
    const Bytes expected = SaveAndRead(dir, c.width, c.height, picture);
    const std::string name = (dir / "bands.bmp").string();
    std::vector<std::int32_t> asked;
    SaveBMPBands(name, c.width, c.height, DistinctPalette(), [&](std::int32_t y) {
        asked.push_back(y);
        const std::int64_t first = y / c.band_rows * c.band_rows;
        const std::int64_t rows = std::min<std::int64_t>(c.band_rows, c.height - first);
        if (c.repeat_row) return PixelBand{picture.data() + static_cast<std::size_t>(y) * width, y, 1, 0};
        return PixelBand{picture.data() + static_cast<std::size_t>(first) * width, first, rows, width};
    });
    EXPECT_EQ(test::ReadFileBytes(name), expected);
    // Each band once, from the bottom up.
    for (std::size_t k = 1; k < asked.size(); ++k) EXPECT_LT(asked[k], asked[k - 1]);
}

INSTANTIATE_TEST_SUITE_P(Bands, SaveBMPBandsTest,
                         testing::Values(BandCase{"NarrowRowsCopied", 7, 10, 3, false},
                                         BandCase{"WideRowsGathered", 1030, 9, 4, false},
                                         BandCase{"OneBandOfAll", 600, 700, 700, false},
                                         BandCase{"RepeatedRows", 520, 5, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A band that does not hold the row asked for is our own fault: it fails,
// and the old file stays.
TEST(SaveBMPBandsTest, ABandWithoutTheRowAskedForFails) {
    test::TempDir dir;
    const std::string name = (dir / "out.bmp").string();
    test::WriteFileText(dir / "out.bmp", "old");
    const Bytes row(8, 1);
    const PixelBand wrong_bands[] = {
        {row.data(), 0, 1, 8},   // ends above the row asked for
        {row.data(), 3, 0, 8},   // no rows
        {row.data(), -1, 9, 8},  // begins above the picture
        {nullptr, 3, 1, 8},      // no pixels
    };
    for (const PixelBand& wrong : wrong_bands) {
        EXPECT_THROW(SaveBMPBands(name, 8, 4, DistinctPalette(), [&](std::int32_t) { return wrong; }), CheckedError);
        EXPECT_EQ(test::ReadFileBytes(dir / "out.bmp"), test::ToBytes("old"));
    }
}

TEST(SaveBMP2Test, ReplacesALongerFileEntirely) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "out.bmp", Bytes(5000, 0xEE));
    EXPECT_EQ(SaveAndRead(dir, 2, 2, {1, 2, 3, 4}).size(), 1078u + 8u);
}

TEST(SaveBMP2Test, AFileThatCannotBeCreatedIsACheckedFailure) {
    test::TempDir dir;
    std::uint8_t pixel = 0;
    // A directory of the output's name cannot be replaced, not even by root.
    std::filesystem::create_directory(dir / "taken.bmp");
    EXPECT_THROW(SaveBMP((dir / "taken.bmp").string(), 1, 1, DistinctPalette(), &pixel), CheckedError);
    EXPECT_THROW(SaveBMP((dir / "missing" / "out.bmp").string(), 1, 1, DistinctPalette(), &pixel), CheckedError);
}

}  // namespace
}  // namespace tharn
