// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "convert/CODConvert.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// Converts a three by two COD picture held in memory and checks the bytes of the BMP that comes
// out. The header is read first because it supplies the width and height passed to the conversion,
// while the palette is built separately. The BMP goes to a temporary folder and is read back from
// there.
TEST(CODConvertTest, ConvertWritesThePixelsBottomRowFirst) {
    MemoryInput input("t.cod", test::kThreeByTwoCOD);
    TCODHeader header;
    ASSERT_TRUE(CheckCODHeader(input, header));
    TPalette palette;
    MakeLayerPalette(palette);
    test::TempDir dir;
    ConvertCOD(input, header.Width, header.Height, palette, (dir / "t.bmp").string());
    Bytes file = test::ReadFileBytes(dir / "t.bmp");
    // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 palette entries
    // of 4 bytes. A row of 3 pixels is padded to 4 bytes, so two rows take 8.
    ASSERT_EQ(file.size(), 1078u + 8u);
    EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), (Bytes{0x08, 0x80, 0x01, 0x00, 0x00, 0x02, 0x04, 0x00}));
    // The grey palette as written: index 0 and 1 black, then the lowest set
    // bit of 1 to 7 gives 255, 127, 63, 31, 15, 7, 3 (blue, green, red, 0).
    const auto entry = [&](int index) { return Bytes(file.begin() + 54 + 4 * index, file.begin() + 58 + 4 * index); };
    EXPECT_EQ(entry(0x00), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(entry(0x01), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(entry(0x02), (Bytes{255, 255, 255, 0}));
    EXPECT_EQ(entry(0x04), (Bytes{127, 127, 127, 0}));
    EXPECT_EQ(entry(0x0C), (Bytes{127, 127, 127, 0}));
    EXPECT_EQ(entry(0x40), (Bytes{7, 7, 7, 0}));
    EXPECT_EQ(entry(0x80), (Bytes{3, 3, 3, 0}));
    EXPECT_EQ(entry(0xFF), (Bytes{255, 255, 255, 0}));
}

}  // namespace
}  // namespace tharn
