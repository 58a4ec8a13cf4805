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
                                         SizeCase{65532, 1, 65532}));  // the widest row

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
