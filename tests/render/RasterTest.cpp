// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <stdexcept>

#include "render/Raster.h"
#include "render/RasterPoints.h"

namespace tharn {
namespace {

using test::PaintedPixels;
using test::Points;

// Checks how a raster stores its pixels and how lines, rectangles, copies and resizes change them.
// The drawing tests paint in black on a white raster and compare the set of non-white pixels with
// one written out by hand, so a stray pixel fails as surely as a lacking one. Drawing depends on
// the pen: its colour and position are set first, and a line starts where the pen stands and
// leaves it at the line's end. Random lines are checked against a larger raster instead of a
// table.
constexpr TColorRGB kBlack = 0x000000;

TEST(RasterTest, PixelsAreRgb32WordsWithoutRowPadding) {
    Raster raster(3, 2, 0x123456);
    // Three pixels of four bytes make 12, so pixel (x, y) is word y * 3 + x.
    EXPECT_EQ(raster.Stride(), 12u);
    raster.SetPixel(2, 1, 0xA1B2C3);
    // The stored word has an opaque top byte, while Pixel gives back the bare 24-bit colour.
    EXPECT_EQ(raster.Data()[0], 0xFF123456u);
    EXPECT_EQ(raster.Data()[5], 0xFFA1B2C3u);  // row 1 begins at word 3
    EXPECT_EQ(raster.Pixel(2, 1), 0xA1B2C3u);
    EXPECT_THROW(Raster(-1, 4), std::invalid_argument);
    // A new raster is white unless told otherwise; the pixel tests compare
    // with the kWhite of the drawing code, so its value is pinned here.
    EXPECT_EQ(Raster(1, 1).Data()[0], 0xFFFFFFFFu);
    EXPECT_EQ(kWhite, 0xFFFFFFu);
}

struct LineCase {
    const char* what;
    std::int64_t x0, y0, x1, y1;
    Points expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name; without it a
// failing parameter would print as raw bytes.
void PrintTo(const LineCase& line, std::ostream* out) { *out << line.what; }

class LineToTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineToTest, SetsThePixelsUpToButNotIncludingTheEnd) {
    const LineCase& line = GetParam();
    Raster raster(12, 12);
    raster.SetPenColor(kBlack);
    raster.MoveTo(line.x0, line.y0);
    raster.LineTo(line.x1, line.y1);
    EXPECT_EQ(PaintedPixels(raster), line.expected) << line.what;
}

// In the shallow case y gains 0.5 a step: x = 1 gives 0.5, drawn at 1, and x = 3 gives 1.5, drawn
// at 2. The steep case steps along y, and x loses 4 over 6 steps: 4.33, 3.67, 3, 2.33 and 1.67 are
// drawn at 4, 4, 3, 2 and 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineToTest,
    testing::Values(LineCase{"rightward", 1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
                    LineCase{"leftward", 4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
                    LineCase{"downward", 2, 2, 2, 5, {{2, 2}, {2, 3}, {2, 4}}},
                    LineCase{"upward", 2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}}},
                    LineCase{"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
                    LineCase{"anti-diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}}},
                    // Halfway steps round away from the start.
                    LineCase{"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
                    LineCase{"steep", 5, 5, 1, 11, {{5, 5}, {4, 6}, {4, 7}, {3, 8}, {2, 9}, {2, 10}}},
                    LineCase{"one pixel", 7, 7, 8, 7, {{7, 7}}},
                    LineCase{"zero length", 7, 7, 7, 7, {}},
                    LineCase{"clipped at both ends", -3, 4, 15, 4,
                             {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}}},
                    LineCase{"entirely outside", -5, -1, 20, -1, {}}));

TEST(RasterTest, LineToContinuesFromTheEndOfTheLastLine) {
    Raster raster(8, 8);
    raster.SetPenColor(kBlack);
    raster.MoveTo(1, 1);
    raster.LineTo(4, 1);
    // The first line left out its end (4, 1); this one paints it as its own start, so the corner
    // has no gap, and (4, 3) stays white.
    raster.LineTo(4, 3);
    EXPECT_EQ(PaintedPixels(raster), (Points{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

// A line that leaves the raster must set exactly the pixels that the same
// line sets on a raster large enough to hold it whole.
TEST(RasterTest, ClippedLinesMatchTheirUnclippedPixels) {
    constexpr std::int32_t kMargin = 40;
    std::uint32_t seed = 12345;
    // The fixed seed makes every run draw the same lines, and the unsigned arithmetic may wrap. A
    // range of 100 gives -40 to 59 and a range of 90 gives -40 to 49.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int64_t>((seed >> 8) % static_cast<std::uint32_t>(range)) - 40;
    };
    for (int round = 0; round < 400; ++round) {
        const std::int64_t x0 = next(100), y0 = next(90), x1 = next(100), y1 = next(90);
        Raster small(20, 10);
        // With the margin added, x runs from 0 to 99 and y from 0 to 89, which just fits the 100 x
        // 90 raster, so nothing is clipped there.
        Raster large(20 + 2 * kMargin, 10 + 2 * kMargin);
        small.SetPenColor(kBlack);
        large.SetPenColor(kBlack);
        small.MoveTo(x0, y0);
        small.LineTo(x1, y1);
        large.MoveTo(x0 + kMargin, y0 + kMargin);
        large.LineTo(x1 + kMargin, y1 + kMargin);
        for (std::int32_t y = 0; y < 10; ++y)
            for (std::int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + kMargin, y + kMargin))
                    << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") at " << x << "," << y;
    }
}

TEST(RasterTest, LinesBetweenExtremeCoordinatesStayExactAndCheap) {
    Raster raster(10, 10);
    raster.SetPenColor(kBlack);
    // Widened before the subtraction, which would overflow in 32 bits. The line is over four
    // thousand million columns long, so walking it pixel by pixel would stall the test.
    raster.MoveTo(std::int64_t{INT32_MIN} - 11, 5);
    raster.LineTo(std::int64_t{INT32_MAX} + 11, 5);
    Points row;
    for (std::int32_t x = 0; x < 10; ++x) row.insert({x, 5});
    EXPECT_EQ(PaintedPixels(raster), row);

    Raster diagonal(10, 10);
    diagonal.SetPenColor(kBlack);
    diagonal.MoveTo(INT32_MIN, INT32_MIN);
    diagonal.LineTo(INT32_MAX, INT32_MAX);
    Points cells;
    for (std::int32_t i = 0; i < 10; ++i) cells.insert({i, i});
    EXPECT_EQ(PaintedPixels(diagonal), cells);
}

struct RectangleCase {
    const char* what;
    std::int64_t left, top, right, bottom;
    Points expected;
};

void PrintTo(const RectangleCase& shape, std::ostream* out) { *out << shape.what; }

class RectangleTest : public testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleTest, OutlinesColumnsLeftToRightLessOneAndRowsTopToBottomLessOne) {
    const RectangleCase& shape = GetParam();
    Raster raster(8, 8);
    raster.SetPenColor(kBlack);
    // The pen is parked on a pixel that no case in the table outlines, so black at (3, 3) further
    // down can come only from the LineTo.
    raster.MoveTo(3, 3);
    raster.Rectangle(shape.left, shape.top, shape.right, shape.bottom);
    EXPECT_EQ(PaintedPixels(raster), shape.expected) << shape.what;
    raster.LineTo(4, 3);  // the pen position is where MoveTo put it
    EXPECT_EQ(raster.Pixel(3, 3), kBlack) << shape.what;
}

// Right and bottom are exclusive: the clipped corner covers -2 to 1, so its right column is x = 1,
// its bottom row is y = 1, and (0, 0) is interior and stays white.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectangleTest,
    testing::Values(RectangleCase{"3 x 3 keeps its centre", 0, 0, 3, 3,
                                  {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
                    RectangleCase{"single pixel", 5, 6, 6, 7, {{5, 6}}},
                    RectangleCase{"one column", 1, 1, 2, 4, {{1, 1}, {1, 2}, {1, 3}}},
                    RectangleCase{"one row", 1, 1, 4, 2, {{1, 1}, {2, 1}, {3, 1}}},
                    RectangleCase{"empty width", 4, 1, 4, 5, {}},
                    RectangleCase{"reversed", 5, 5, 2, 2, {}},
                    RectangleCase{"clipped corner", -2, -2, 2, 2, {{1, 0}, {0, 1}, {1, 1}}},
                    RectangleCase{"larger than the raster", -1, -1, 9, 9, {}},
                    RectangleCase{"right and bottom edges", 6, 6, 100, 100, {{6, 6}, {7, 6}, {6, 7}}}));

TEST(RasterTest, DrawCopiesTheSourceAtItsOwnSizeFromTheTopLeft) {
    Raster picture(4, 3, 0x111111);
    Raster small(2, 2, 0x222222);
    small.SetPixel(1, 1, 0x333333);
    picture.Draw(small);
    EXPECT_EQ(picture.Pixel(0, 0), 0x222222u);
    EXPECT_EQ(picture.Pixel(1, 1), 0x333333u);
    EXPECT_EQ(picture.Pixel(2, 0), 0x111111u);
    EXPECT_EQ(picture.Pixel(0, 2), 0x111111u);

    Raster large(6, 6, 0x444444);
    picture.Draw(large);
    // No pixel differs from the source's colour, so the larger source covered the whole picture
    // and was cropped to it.
    EXPECT_EQ(PaintedPixels(picture, 0x444444), Points{});
    picture.Draw(Raster());
    EXPECT_EQ(picture.Pixel(3, 2), 0x444444u);
}

TEST(RasterTest, SetPixelOutsideIsIgnored) {
    Raster raster(2, 2);
    // One step past each edge. Without a check of x, (2, 0) would land in word 2, which is pixel
    // (0, 1).
    for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT64_MAX, 0}})
        raster.SetPixel(x, y, kBlack);
    EXPECT_EQ(PaintedPixels(raster), Points{});
}

TEST(RasterTest, ResizeKeepsTheOverlapAndWhitensTheRest) {
    Raster raster(2, 2, 0x555555);
    raster.Resize(3, 1);
    EXPECT_EQ(raster.Width(), 3);
    EXPECT_EQ(raster.Height(), 1);
    EXPECT_EQ(raster.Pixel(0, 0), 0x555555u);
    EXPECT_EQ(raster.Pixel(1, 0), 0x555555u);
    // In the old 2 x 2 buffer word 2 held pixel (0, 1), so merely reinterpreting the buffer would
    // leave the old colour here.
    EXPECT_EQ(raster.Pixel(2, 0), 0xFFFFFFu);  // white
    raster.Resize(0, 0);
    EXPECT_TRUE(raster.Empty());
}

}  // namespace
}  // namespace tharn
