// SPDX-License-Identifier: MIT
// The picture comparison as a table of small pictures, and the difference
// picture checked pixel by pixel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comparison/DifferenceFolder.h"
#include "comparison/DifferencePicture.h"
#include "comparison/PictureComparison.h"

namespace tharn {
namespace {

// A grey palette: index i shows as (i, i, i).
IndexedPicture Picture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels) {
    IndexedPicture picture{width, height, std::move(pixels), {}};
    for (int i = 0; i < kPaletteEntries; ++i)
        for (int c = 0; c < 3; ++c) picture.shown_palette[static_cast<std::size_t>(4 * i + c)] = static_cast<std::uint8_t>(i);
    return picture;
}

struct PictureCase {
    const char* name;
    IndexedPicture old_picture;
    IndexedPicture new_picture;
    std::uint64_t pixels_changed;
    std::optional<PixelBox> box;
};

class PictureComparisonTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureComparisonTest, CountsTheChangedPixelsAndTheirBox) {
    const PictureCase& one = GetParam();
    const PictureDifference difference = ComparePictures(one.old_picture, one.new_picture);
    EXPECT_EQ(difference.pixels_changed, one.pixels_changed);
    EXPECT_EQ(difference.box, one.box);
    EXPECT_EQ(difference.Resized(), one.old_picture.width != one.new_picture.width ||
                                        one.old_picture.height != one.new_picture.height);
}

const PictureCase kPictureCases[] = {
    {"Same", Picture(3, 2, {1, 2, 3, 4, 5, 6}), Picture(3, 2, {1, 2, 3, 4, 5, 6}), 0, std::nullopt},
    {"OnePixel", Picture(3, 2, {1, 2, 3, 4, 5, 6}), Picture(3, 2, {1, 2, 3, 4, 9, 6}), 1, PixelBox{1, 1, 1, 1}},
    {"TwoCorners", Picture(3, 2, {1, 2, 3, 4, 5, 6}), Picture(3, 2, {0, 2, 3, 4, 5, 0}), 2, PixelBox{0, 0, 2, 1}},
    // Pixels that only one picture covers are changed: the new one is a
    // column wider, and one row shorter.
    {"Wider", Picture(2, 2, {1, 2, 3, 4}), Picture(3, 2, {1, 2, 7, 3, 4, 7}), 2, PixelBox{2, 0, 2, 1}},
    {"Shorter", Picture(2, 2, {1, 2, 3, 4}), Picture(2, 1, {1, 2}), 2, PixelBox{0, 1, 1, 1}},
    // No column to compare in any row (found by the hostile sweep).
    {"NoColumns", Picture(0, 3, {}), Picture(0, 3, {}), 0, std::nullopt},
    // A frame that one side has empty: every pixel of the other changed.
    {"Emptied", Picture(2, 1, {1, 2}), Picture(0, 0, {}), 2, PixelBox{0, 0, 1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PictureComparisonTest, testing::ValuesIn(kPictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(PaletteComparisonTest, CountsTheEntriesThatDifferInAnyByte) {
    TPalette old_palette{};
    TPalette new_palette{};
    new_palette[0] = 1;        // entry 0, blue
    new_palette[4 * 7 + 3] = 9;  // entry 7, the fourth byte
    new_palette[4 * 255 + 2] = 63;
    EXPECT_EQ(ChangedPaletteEntries(old_palette, old_palette), 0u);
    EXPECT_EQ(ChangedPaletteEntries(old_palette, new_palette), 3u);
}

// Of a 4 x 3 picture whose pixel (1, 1) changed: the new picture at (1, 1)
// with the eight pixels around the changed one in the outline colour, the
// changed pixel itself in its new colour, the old picture 10 pixels to the
// right of the new one's last column, and the rest the background.
TEST(DifferencePictureTest, OutlinesTheChangedPixelsAndShowsTheOldBeside) {
    const IndexedPicture old_picture = Picture(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const IndexedPicture new_picture = Picture(4, 3, {1, 2, 3, 4, 5, 99, 7, 8, 9, 10, 11, 12});
    const Raster raster = DrawDifference(old_picture, new_picture);
    const DifferenceLayout layout = LayOutDifference(old_picture, new_picture);
    ASSERT_EQ(raster.Width(), 1 + 4 + 1 + 8 + 1 + 4 + 1);
    ASSERT_EQ(raster.Height(), 3 + 2);
    EXPECT_EQ(layout.old_left, 15);
    const TColorRGB outline = 0xFF00FF;  // the first bright colour: no grey
    EXPECT_EQ(OutlineColour(old_picture, new_picture), outline);
    const TColorRGB background = outline ^ 0xFFFFFF;
    const auto grey = [](int index) { return static_cast<TColorRGB>(index * 0x010101); };
    for (std::int32_t y = 0; y < raster.Height(); ++y) {
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            TColorRGB expected = background;
            const std::int32_t nx = x - 1, ny = y - 1, ox = x - 15;
            if (nx >= 0 && nx < 4 && ny >= 0 && ny < 3) expected = grey(new_picture.pixels[static_cast<std::size_t>(ny * 4 + nx)]);
            if (ox >= 0 && ox < 4 && ny >= 0 && ny < 3) expected = grey(old_picture.pixels[static_cast<std::size_t>(ny * 4 + ox)]);
            if (nx >= 0 && nx <= 2 && ny >= 0 && ny <= 2 && !(nx == 1 && ny == 1)) expected = outline;
            EXPECT_EQ(raster.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// A changed pixel at the picture's edge has its outline in the border
// around the picture, which is there for it.
TEST(DifferencePictureTest, AnOutlineAtTheEdgeLiesInTheBorder) {
    const IndexedPicture old_picture = Picture(2, 1, {1, 2});
    const IndexedPicture new_picture = Picture(2, 1, {3, 2});
    const Raster raster = DrawDifference(old_picture, new_picture);
    const TColorRGB outline = OutlineColour(old_picture, new_picture);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        EXPECT_EQ(raster.Pixel(x, y), outline) << x << "," << y;
    EXPECT_EQ(raster.Pixel(1, 1), 0x030303u);
}

TEST(DifferencePictureTest, TheOutlineColourIsNoneThePicturesShow) {
    IndexedPicture old_picture = Picture(2, 1, {0, 1});
    IndexedPicture new_picture = Picture(2, 1, {0, 2});
    // Index 1 shows magenta, index 2 green: the next bright colour is cyan.
    old_picture.shown_palette[4] = 0xFF, old_picture.shown_palette[5] = 0x00, old_picture.shown_palette[6] = 0xFF;
    new_picture.shown_palette[8] = 0x00, new_picture.shown_palette[9] = 0xFF, new_picture.shown_palette[10] = 0x00;
    EXPECT_EQ(OutlineColour(old_picture, new_picture), 0x00FFFFu);
}

// The names beside the entry's own: a TT's or COD's picture by the entry's
// name, an SS frame numbered as tharn export numbers it.
TEST(DifferencePictureTest, IsNamedForItsEntryAndFrame) {
    PictureChange picture;
    EXPECT_EQ(DifferencePictureName("ROOMS/hall.tt", picture), "ROOMS/hall.tt.diff.png");
    picture.frame = 3;
    picture.frame_count = 8;
    EXPECT_EQ(DifferencePictureName("GLOBAL/gfx/walker.ss", picture), "GLOBAL/gfx/walker.ss_3.diff.png");
    picture.block = 1;
    picture.frame_count = 12;
    EXPECT_EQ(DifferencePictureName("GLOBAL/gfx/walker.ss", picture), "GLOBAL/gfx/walker.ss_1_03.diff.png");
}

}  // namespace
}  // namespace tharn
