// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>

#include "common/MemoryInput.h"
#include "formats/CODFormat.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// Tests the header check of COD files and the grey palette that MakeLayerPalette fills. A header
// is two little-endian 16-bit sizes, width then height, and a valid file has exactly 4 + width x
// height bytes. The parameterized test runs each HeaderCase through CheckCODHeader and stops early
// for refused files. The plain tests after it cover the finer verdicts of ExamineCODHeader and the
// palette.
struct HeaderCase {
    const char* name;
    Bytes file;
    bool valid;
    std::uint16_t width, height;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of HeaderCase. Failures then show the case name instead of a dump of the struct.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class CheckCODHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(CheckCODHeaderTest, TheSizeMustBeExactlyThePixelsAndTheHeader) {
    const HeaderCase& c = GetParam();
    MemoryInput input("t.cod", c.file);
    TCODHeader header;
    EXPECT_EQ(CheckCODHeader(input, header), c.valid);
    // The sizes are not compared for a refused file, so the 0, 0 in those cases is only filler.
    if (!c.valid) return;
    EXPECT_EQ(header.Width, c.width);
    EXPECT_EQ(header.Height, c.height);
    // A valid check leaves the input just behind the header, where the pixels begin.
    EXPECT_EQ(input.Position(), 4u);
}

// Cuts the bytes or pads them with 0x55. The parameter is a copy, so the shared sample file stays
// unchanged.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0x55);
    return bytes;
}

// The 3 x 2 sample needs 4 + 6 = 10 bytes, so 11 and 9 both fail. Width 0xFFFC = 65532 is the last
// one accepted. Case names become test names, so they may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Headers, CheckCODHeaderTest,
    testing::Values(HeaderCase{"Exact", test::kThreeByTwoCOD, true, 3, 2},
                    HeaderCase{"OneByteLonger", Resized(test::kThreeByTwoCOD, 11), false, 0, 0},
                    HeaderCase{"OneByteShorter", Resized(test::kThreeByTwoCOD, 9), false, 0, 0},
                    HeaderCase{"ShorterThanTheHeader", {0x00, 0x00, 0x00}, false, 0, 0},
                    HeaderCase{"Empty", {}, false, 0, 0},
                    HeaderCase{"ZeroWidth", {0x00, 0x00, 0x05, 0x00}, true, 0, 5},
                    HeaderCase{"ZeroHeight", {0x07, 0x00, 0x00, 0x00}, true, 7, 0},
                    // The sizes are unsigned: 0xFFFF rows of 1 pixel.
                    HeaderCase{"TallestColumn", Resized({0x01, 0x00, 0xFF, 0xFF}, 4 + 65535), true, 1, 65535},
                    HeaderCase{"WidestRow", {0xFC, 0xFF, 0x00, 0x00}, true, 65532, 0},
                    // Right size, but wider than a BMP row can be written.
                    HeaderCase{"TooWide", {0xFD, 0xFF, 0x00, 0x00}, false, 0, 0},
                    HeaderCase{"TooWideWithPixels", Resized({0xFF, 0xFF, 0x01, 0x00}, 4 + 65535), false, 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The size decides before the width does: 65535 x 1 needs 65539 bytes, and with 65538 the verdict
// is kNotThisFormat even though the width is over the limit too.
TEST(CODFormatTest, TheDetailedCheckTellsTooLargeFromNotACODFile) {
    struct Case {
        const char* name;
        Bytes file;
        HeaderVerdict verdict;
    };
    const Case cases[] = {
        {"Exact", test::kThreeByTwoCOD, HeaderVerdict::kValid},
        {"OneByteLonger", Resized(test::kThreeByTwoCOD, 11), HeaderVerdict::kNotThisFormat},
        {"ShorterThanTheHeader", {0x00, 0x00, 0x00}, HeaderVerdict::kNotThisFormat},
        {"WidestRow", {0xFC, 0xFF, 0x00, 0x00}, HeaderVerdict::kValid},
        // The size fits, but a BMP row cannot be that long.
        {"TooWide", {0xFD, 0xFF, 0x00, 0x00}, HeaderVerdict::kTooLarge},
        {"TooWideWithPixels", Resized({0xFF, 0xFF, 0x01, 0x00}, 4 + 65535), HeaderVerdict::kTooLarge},
        // Too wide and of the wrong size: not a COD file at all.
        {"TooWideAndCut", Resized({0xFF, 0xFF, 0x01, 0x00}, 4 + 65534), HeaderVerdict::kNotThisFormat},
    };
    for (const Case& c : cases) {
        MemoryInput input("t.cod", c.file);
        TCODHeader header;
        EXPECT_EQ(ExamineCODHeader(input, header), c.verdict) << c.name;
        // The same input is checked again without rewinding, so the result must not depend on
        // where the first check left the position.
        EXPECT_EQ(CheckCODHeader(input, header), c.verdict == HeaderVerdict::kValid) << c.name;
    }
}

// Bit 1 gives 255 and each higher bit halves it, rounding down, to 3 for bit 7. Bit 0 has no say:
// 12 is binary 1100, its lowest set bit is bit 2, so its grey is 127.
TEST(CODFormatTest, TheLowestSetBitAmongBitsOneToSevenDecidesTheGrey) {
    TPalette palette;
    // A filler that is no expected value makes any byte left unwritten show up.
    palette.fill(0xAA);
    MakeLayerPalette(palette);
    const std::map<int, int> examples = {{0, 0},    {1, 0},    {2, 255}, {3, 255}, {6, 255},  {4, 127},
                                         {5, 127},  {12, 127}, {8, 63},  {24, 63}, {16, 31},  {48, 31},
                                         {32, 15},  {225, 15}, {64, 7},  {193, 7}, {128, 3},  {129, 3},
                                         {255, 255}};
    for (auto [index, grey] : examples) {
        EXPECT_EQ(palette[4 * index + 0], grey) << index;
        EXPECT_EQ(palette[4 * index + 1], grey) << index;
        EXPECT_EQ(palette[4 * index + 2], grey) << index;
    }
    std::map<int, int> indices_per_grey;
    for (int index = 0; index < kPaletteEntries; ++index) {
        EXPECT_EQ(palette[4 * index + 3], 0) << index;
        ++indices_per_grey[palette[4 * index]];
    }
    // Bit 1 is set in 128 of the 256 indices, bit 2 is the lowest in 64, and so on down to 2 for
    // bit 7. The remaining 2 are indices 0 and 1, which have none of these bits.
    const std::map<int, int> expected = {{0, 2}, {255, 128}, {127, 64}, {63, 32}, {31, 16}, {15, 8}, {7, 4}, {3, 2}};
    EXPECT_EQ(indices_per_grey, expected);
}

}  // namespace
}  // namespace tharn
