// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/TTFormat.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;
using test::TTFile;

TEST(TTFormatTest, HeaderFieldsAndThePaletteAreReadAsStored) {
    ASSERT_EQ(TTFile({0, 0, 0, 0, 0, 0}).size(), kTTHeaderSize);
    MemoryInput input("room.tt", TTFile({650, 480, 11, 8, 64, 60}));
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(input, header));
    EXPECT_EQ(header.Magic, kTTMagic);
    EXPECT_EQ(header.Width, 650);
    EXPECT_EQ(header.Height, 480);
    EXPECT_EQ(header.TilesAcross, 11);
    EXPECT_EQ(header.TilesDown, 8);
    EXPECT_EQ(header.TileWidth, 64);
    EXPECT_EQ(header.TileHeight, 60);
    for (int k = 0; k < kPaletteBytes; ++k) ASSERT_EQ(header.Palette[k], k % 251) << k;
    EXPECT_EQ(input.Position(), kTTHeaderSize);
}

struct HeaderCase {
    const char* name;
    Bytes file;
    HeaderVerdict verdict;  // the described check is true for kValid alone
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class CheckTTHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(CheckTTHeaderTest, AcceptsOnlyWholeHeadersWithTheMagicAndUsableSizes) {
    MemoryInput input("t.tt", GetParam().file);
    TTTHeader header;
    EXPECT_EQ(CheckTTHeader(input, header), GetParam().verdict == HeaderVerdict::kValid);
    EXPECT_EQ(ExamineTTHeader(input, header), GetParam().verdict);
    // The same judgement of a header that was read whole.
    if (GetParam().file.size() >= kTTHeaderSize) {
        EXPECT_EQ(JudgeTTHeader(header), GetParam().verdict);
    }
}

Bytes Truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes WithMagic(Bytes bytes, std::initializer_list<std::uint8_t> magic) {
    std::copy(magic.begin(), magic.end(), bytes.begin());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CheckTTHeaderTest,
    testing::Values(
        HeaderCase{"HeaderOnly", TTFile({0, 0, 0, 0, 0, 0}), HeaderVerdict::kValid},
        HeaderCase{"OneByteShort", Truncated(TTFile({0, 0, 0, 0, 0, 0}), 1055), HeaderVerdict::kNotThisFormat},
        HeaderCase{"Empty", {}, HeaderVerdict::kNotThisFormat},
        HeaderCase{"ReversedMagic", WithMagic(TTFile({0, 0, 0, 0, 0, 0}), {0x54, 0x54, 0x20, 0x20}),
                   HeaderVerdict::kNotThisFormat},
        HeaderCase{"LowerCaseMagic", WithMagic(TTFile({0, 0, 0, 0, 0, 0}), {0x20, 0x20, 0x74, 0x74}),
                   HeaderVerdict::kNotThisFormat},
        // The header does not have to match its tile data: it is read later.
        HeaderCase{"TilesNotInTheFile", TTFile({640, 480, 10, 8, 64, 64}), HeaderVerdict::kValid},
        HeaderCase{"WidestRow", TTFile({65532, 1, 0, 0, 0, 0}), HeaderVerdict::kValid},
        HeaderCase{"TooWide", TTFile({65533, 1, 0, 0, 0, 0}), HeaderVerdict::kTooLarge},
        HeaderCase{"NegativeWidth", TTFile({-1, 1, 0, 0, 0, 0}), HeaderVerdict::kNotThisFormat},
        HeaderCase{"TallestColumn", TTFile({1, 65535, 0, 0, 0, 0}), HeaderVerdict::kValid},
        HeaderCase{"TooTall", TTFile({1, 65536, 0, 0, 0, 0}), HeaderVerdict::kTooLarge},
        HeaderCase{"NegativeHeight", TTFile({1, -5, 0, 0, 0, 0}), HeaderVerdict::kNotThisFormat},
        HeaderCase{"ZeroTileWidthWithTiles", TTFile({4, 4, 1, 1, 0, 4}), HeaderVerdict::kNotThisFormat},
        HeaderCase{"NegativeTileHeightWithTiles", TTFile({4, 4, 1, 1, 4, -4}), HeaderVerdict::kNotThisFormat},
        HeaderCase{"ZeroTileSizeWithoutTiles", TTFile({4, 4, 0, 1, 0, 0}), HeaderVerdict::kValid},
        HeaderCase{"NegativeTileCountsMeanNoTiles", TTFile({4, 4, -1, -1, 0, 0}), HeaderVerdict::kValid},
        // Larger than 1 MiB and than the promised tiles: nothing could fill it,
        // and the reader will not allocate it.
        HeaderCase{"HugeImageWithoutTiles", TTFile({65532, 65535, 0, 0, 0, 0}), HeaderVerdict::kTooLarge},
        HeaderCase{"ImageAboveTheTiles", TTFile({2048, 1024, 1, 1, 2048, 1023}), HeaderVerdict::kTooLarge},
        HeaderCase{"ImageCoveredByTheTiles", TTFile({2048, 1024, 1, 1, 2048, 1024}), HeaderVerdict::kValid},
        HeaderCase{"OneMiBWithoutTiles", TTFile({1024, 1024, 0, 0, 0, 0}), HeaderVerdict::kValid},
        HeaderCase{"TileCountsOverflowing64Bits", TTFile({4096, 4096, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}),
                   HeaderVerdict::kValid}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> Assemble(const Bytes& file, std::uint64_t* position = nullptr) {
    MemoryInput input("t.tt", file);
    TTTHeader header;
    EXPECT_TRUE(CheckTTHeader(input, header));
    std::vector<std::uint8_t> image = AssembleTiles(input, header);
    if (position) *position = input.Position();
    return image;
}

// A 5 x 3 picture of 2 x 2 tiles: the last column is cut to 1 pixel (packed),
// the last row to 1 row.
const Bytes kEdgeTiles = {
    0xA0, 0xA1, 0xA2, 0xA3,  // tile (0,0): two full rows
    0xB0, 0xB1, 0xB2, 0xB3,  // tile (1,0)
    0xC0, 0xC1, 0xEE, 0xEE,  // tile (2,0): 1 visible pixel per row, packed
    0xD0, 0xD1, 0xEE, 0xEE,  // tile (0,1): 1 visible row
    0xE0, 0xE1, 0xEE, 0xEE,  // tile (1,1)
    0xF0, 0xEE, 0xEE, 0xEE,  // tile (2,1): 1 pixel
};

TEST(TTFormatTest, CutTilesAtTheRightAndBottomEdgesArePlacedPacked) {
    const std::vector<std::uint8_t> expected = {
        0xA0, 0xA1, 0xB0, 0xB1, 0xC0,  //
        0xA2, 0xA3, 0xB2, 0xB3, 0xC1,  //
        0xD0, 0xD1, 0xE0, 0xE1, 0xF0,  //
    };
    EXPECT_EQ(Assemble(TTFile({5, 3, 3, 2, 2, 2}, kEdgeTiles)), expected);
    // The converter's own assembly gives the same picture.
    MemoryInput input("t.tt", TTFile({5, 3, 3, 2, 2, 2}, kEdgeTiles));
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(input, header));
    ImageMemory memory = AssembleTilesToImageMemory(input, header);
    EXPECT_EQ(std::vector<std::uint8_t>(memory.data(), memory.data() + memory.size()), expected);
    // Bytes after the last tile record change nothing.
    Bytes longer = kEdgeTiles;
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::uint64_t position = 0;
    EXPECT_EQ(Assemble(TTFile({5, 3, 3, 2, 2, 2}, longer), &position), expected);
    EXPECT_EQ(position, kTTHeaderSize + kEdgeTiles.size());
}

TEST(TTFormatTest, MissingTileDataEndsTheReadBeforeAnyImage) {
    for (const Bytes& file : {Truncated(TTFile({5, 3, 3, 2, 2, 2}, kEdgeTiles), kTTHeaderSize + kEdgeTiles.size() - 1),
                              TTFile({4096, 4096, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}),
                              TTFile({65532, 65535, 1, 1, 65532, 65535})}) {
        MemoryInput input("short.tt", file);
        TTTHeader header;
        ASSERT_TRUE(CheckTTHeader(input, header));
        try {
            AssembleTiles(input, header);
            ADD_FAILURE() << "no error for " << file.size() << " bytes";
        } catch (const CheckedError& error) {
            EXPECT_STREQ(error.what(), "short.tt: unexpected end of file");
        }
        input.Seek(kTTHeaderSize);
        EXPECT_THROW(AssembleTilesToImageMemory(input, header), CheckedError);
    }
}

// Every byte of a tile record is its tile's number plus its offset in the
// record times 16, so each pixel tells where it came from.
Bytes NumberedTiles(int count, int record_size) {
    Bytes tiles;
    for (int t = 0; t < count; ++t)
        for (int k = 0; k < record_size; ++k) tiles.push_back(static_cast<std::uint8_t>(t + 16 * k));
    return tiles;
}

TEST(TTFormatTest, TilesOnTheGridFillThePictureAndTheLastRowIsCut) {
    // 640 x 480 with 64 x 64 tiles: the last row contributes 32 rows each.
    std::uint64_t position = 0;
    Bytes tiles = NumberedTiles(80, 4096);
    tiles.push_back(0x99);
    std::vector<std::uint8_t> image = Assemble(TTFile({640, 480, 10, 8, 64, 64}, tiles), &position);
    EXPECT_EQ(position, kTTHeaderSize + 80u * 4096u);
    ASSERT_EQ(image.size(), 640u * 480u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int tile = (y / 64) * 10 + x / 64, offset = (y % 64) * 64 + x % 64;
            ASSERT_EQ(image[y * 640 + x], static_cast<std::uint8_t>(tile + 16 * offset)) << x << "," << y;
        }
}

TEST(TTFormatTest, TheLastColumnOfAnUnevenWidthIsPacked) {
    // 650 wide: the 11th tile contributes 10 pixels a row, from bytes 0-9,
    // 10-19, ... of its record.
    std::vector<std::uint8_t> image = Assemble(TTFile({650, 64, 11, 1, 64, 64}, NumberedTiles(11, 4096)));
    for (int y = 0; y < 64; ++y)
        for (int x = 640; x < 650; ++x)
            ASSERT_EQ(image[y * 650 + x], static_cast<std::uint8_t>(10 + 16 * (y * 10 + x - 640))) << x << "," << y;
}

TEST(TTFormatTest, PixelsThatNoTileCoversAreZeroAndTilesOutsideAddNothing) {
    // 4 x 3 with one row of 2 x 2 tiles, so the bottom row is uncovered; the
    // third tile starts at x = 4, outside the picture: read, but not placed.
    std::uint64_t position = 0;
    std::vector<std::uint8_t> image =
        Assemble(TTFile({4, 3, 3, 1, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}), &position);
    const std::vector<std::uint8_t> expected = {
        1, 2, 5, 6,  //
        3, 4, 7, 8,  //
        0, 0, 0, 0,  //
    };
    EXPECT_EQ(image, expected);
    EXPECT_EQ(position, kTTHeaderSize + 12);
}

struct PlaceCase {
    const char* name;
    std::int32_t width, height, tile_width, tile_height;
    std::int64_t x, y;
    std::vector<std::uint8_t> expected;  // the image after placing tile bytes 1, 2, 3, ...
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class PlaceTileTest : public testing::TestWithParam<PlaceCase> {};

// The tile and image buffers have exactly their sizes, so that the address
// sanitizer catches any access outside them.
TEST_P(PlaceTileTest, NeverReachesOutsideTheTileOrThePicture) {
    const PlaceCase& c = GetParam();
    TTTHeader header;
    header.Width = c.width;
    header.Height = c.height;
    header.TileWidth = c.tile_width;
    header.TileHeight = c.tile_height;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(std::max(1, c.tile_width * c.tile_height)));
    for (std::size_t k = 0; k < tile.size(); ++k) tile[k] = static_cast<std::uint8_t>(k + 1);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(std::max(0, c.width) * std::max(0, c.height)), 0);
    PlaceTile(tile.data(), image.data(), c.x, c.y, header);
    EXPECT_EQ(image, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceTileTest,
    testing::Values(
        // A tile ending exactly on both edges is copied whole.
        PlaceCase{"EndsOnTheEdges", 4, 2, 2, 2, 2, 0, {0, 0, 1, 2, 0, 0, 3, 4}},
        PlaceCase{"CutAtTheBottom", 3, 3, 3, 2, 0, 2, {0, 0, 0, 0, 0, 0, 1, 2, 3}},
        // Off the grid, 7 mod 4 = 3 would reach past the edge: 2 are copied,
        // from the packed rows 3 bytes apart.
        PlaceCase{"OffTheGrid", 7, 2, 4, 2, 5, 0, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 4, 5}},
        PlaceCase{"LeftOfThePicture", 4, 2, 2, 2, -1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"AboveThePicture", 4, 2, 2, 2, 0, -2, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"RightOfThePicture", 4, 2, 3, 2, 4, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"BelowThePicture", 4, 2, 2, 3, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"ZeroTileWidth", 4, 2, 0, 2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"NegativeTileHeight", 4, 2, 2, -2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        PlaceCase{"NegativeWidth", -4, 2, 2, 2, 0, 0, {}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tharn
