// SPDX-License-Identifier: MIT
// The row-by-row readers of the converters give the rows the whole-picture
// readers give, whatever order the rows are asked in, for every shape of
// tile grid: on the grid, cut at the edges, too narrow or too short to
// cover the picture, with tiles outside it, and with no tiles at all.
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/CODFormat.h"
#include "formats/TTFormat.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;
using test::TTFile;

// A different byte at every place of the tile data.
Bytes CountingBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t k = 0; k < count; ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + k / 251);
    return bytes;
}

struct GridCase {
    const char* name;
    test::TTDimensions dimensions;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class TTRowReaderTest : public testing::TestWithParam<GridCase> {};

// Each row compared with the picture AssembleTiles makes, asked from the
// bottom up (the converter's order), then from the top down.
TEST_P(TTRowReaderTest, GivesTheRowsOfTheAssembledPicture) {
    const test::TTDimensions& d = GetParam().dimensions;
    const std::size_t tile_bytes = static_cast<std::size_t>(std::max(0, d.tiles_across)) *
                                   static_cast<std::size_t>(std::max(0, d.tiles_down)) *
                                   static_cast<std::size_t>(std::max(0, d.tile_width)) *
                                   static_cast<std::size_t>(std::max(0, d.tile_height));
    const Bytes file = TTFile(d, CountingBytes(tile_bytes + 3));
    MemoryInput whole("t.tt", file);
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(whole, header));
    const std::vector<std::uint8_t> picture = AssembleTiles(whole, header);
    MemoryInput input("t.tt", file);
    ASSERT_TRUE(CheckTTHeader(input, header));
    TTRowReader rows(input, header);
    const auto width = static_cast<std::size_t>(header.Width);
    for (int pass = 0; pass < 2; ++pass)
        for (std::int64_t k = 0; k < header.Height; ++k) {
            const std::int64_t y = pass == 0 ? header.Height - 1 - k : k;
            const std::uint8_t* row = rows.Row(y);
            ASSERT_EQ(std::vector<std::uint8_t>(row, row + width),
                      std::vector<std::uint8_t>(picture.begin() + y * width, picture.begin() + (y + 1) * width))
                << "row " << y << ", pass " << pass;
        }
    // Each band holds the row asked for, and every row of it is the picture's.
    for (std::int64_t y = header.Height - 1; y >= 0;) {
        const PixelBand band = rows.Band(y);
        ASSERT_TRUE(band.rows >= 1 && band.first_y <= y && y < band.first_y + band.rows) << "row " << y;
        ASSERT_LE(band.first_y + band.rows, header.Height);
        for (std::int64_t r = band.first_y; r < band.first_y + band.rows; ++r) {
            const std::uint8_t* row = band.pixels + static_cast<std::size_t>(r - band.first_y) * band.row_step;
            ASSERT_EQ(std::vector<std::uint8_t>(row, row + width),
                      std::vector<std::uint8_t>(picture.begin() + r * width, picture.begin() + (r + 1) * width))
                << "row " << r << " of the band of row " << y;
        }
        y = band.first_y - 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, TTRowReaderTest,
                         testing::Values(GridCase{"OnTheGrid", {16, 12, 4, 3, 4, 4}},
                                         GridCase{"CutAtBothEdges", {18, 13, 5, 4, 4, 4}},
                                         GridCase{"TooNarrowToCover", {18, 8, 2, 2, 4, 4}},
                                         GridCase{"TooShortToCover", {8, 11, 2, 2, 4, 4}},
                                         GridCase{"TilesOutsideThePicture", {5, 5, 4, 4, 3, 3}},
                                         GridCase{"OneTallTile", {3, 7, 1, 1, 3, 9}},
                                         GridCase{"NoTiles", {6, 4, 0, 3, 2, 2}},
                                         GridCase{"NoPixels", {0, 4, 1, 1, 2, 2}},
                                         // Tile records too large to read a band of them at once.
                                         GridCase{"RecordsInSeveralReads", {1490, 590, 5, 2, 300, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TTRowReaderTest, MissingTileDataFailsBeforeAnyRow) {
    Bytes file = TTFile({4, 4, 2, 2, 2, 2}, CountingBytes(16));
    file.resize(kTTHeaderSize + 15);
    MemoryInput input("short.tt", file);
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(input, header));
    try {
        TTRowReader rows(input, header);
        ADD_FAILURE() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_STREQ(error.what(), "short.tt: unexpected end of file");
    }
}

// Pictures of one band and of several, the last one cut short.
TEST(CODRowReaderTest, GivesTheRowsOfThePixelsInAnyOrder) {
    for (const auto& [width, height] : {std::pair<std::uint16_t, std::uint16_t>{5, 3}, {4096, 100}, {1, 70000 % 65536}}) {
        const std::size_t count = std::size_t{width} * height;
        Bytes file = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                      static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8)};
        const Bytes pixels = CountingBytes(count);
        file.insert(file.end(), pixels.begin(), pixels.end());
        MemoryInput input("l.cod", file);
        TCODHeader header;
        ASSERT_TRUE(CheckCODHeader(input, header));
        CODRowReader rows(input, header);
        for (int pass = 0; pass < 2; ++pass)
            for (std::int64_t k = 0; k < height; ++k) {
                const std::int64_t y = pass == 0 ? height - 1 - k : k;
                const std::uint8_t* row = rows.Row(y);
                ASSERT_EQ(std::vector<std::uint8_t>(row, row + width),
                          std::vector<std::uint8_t>(pixels.begin() + y * width, pixels.begin() + (y + 1) * width))
                    << width << " x " << height << ", row " << y;
            }
        for (std::int64_t y = height - 1; y >= 0;) {
            const PixelBand band = rows.Band(y);
            ASSERT_TRUE(band.rows >= 1 && band.first_y <= y && y < band.first_y + band.rows) << "row " << y;
            const std::size_t first = static_cast<std::size_t>(band.first_y) * width;
            ASSERT_EQ(std::vector<std::uint8_t>(band.pixels, band.pixels + static_cast<std::size_t>(band.rows) * width),
                      std::vector<std::uint8_t>(pixels.begin() + first,
                                                pixels.begin() + first + static_cast<std::size_t>(band.rows) * width))
                << width << " x " << height << ", band of row " << y;
            y = band.first_y - 1;
        }
    }
}

}  // namespace
}  // namespace tharn
