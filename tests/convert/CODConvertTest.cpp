// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "convert/CODConvert.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

TEST(CODConvertTest, ConvertWritesThePixelsBottomRowFirst) {
    MemoryInput input("t.cod", test::kThreeByTwoCOD);
    TCODHeader header;
    ASSERT_TRUE(CheckCODHeader(input, header));
    TPalette palette;
    MakeLayerPalette(palette);
    test::TempDir dir;
    ConvertCOD(input, header.Width, header.Height, palette, (dir / "t.bmp").string());
    Bytes file = test::ReadFileBytes(dir / "t.bmp");
    ASSERT_EQ(file.size(), 1078u + 8u);
    EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), (Bytes{0x08, 0x80, 0x01, 0x00, 0x00, 0x02, 0x04, 0x00}));
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.begin() + 54));
}

}  // namespace
}  // namespace tharn
