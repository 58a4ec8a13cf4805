// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "png/PNGDecoder.h"
#include "render/SavePicture.h"
#include "render/TrueColorBMP.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Checks that a picture's file name alone decides between PNG and BMP, and that saving follows
// that choice. The table tests the name rule by itself. The second test then saves one picture
// under both kinds of name, compares the BMP byte for byte with the direct BMP writer's file, and
// decodes the PNG back to its pixels.
struct NameCase {
    const char* name;
    PictureFormat format;
};

class PictureFormatTest : public testing::TestWithParam<NameCase> {};

TEST_P(PictureFormatTest, APNGIsNamedSoInAnyCase) { EXPECT_EQ(PictureFormatOf(GetParam().name), GetParam().format); }

// Only a final ".png" counts, in any case: a bare "png" lacks the dot, and in "out.png.bmp" the
// last extension decides.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureFormatTest,
    testing::Values(NameCase{"out.png", PictureFormat::kPNG}, NameCase{"OUT.PNG", PictureFormat::kPNG},
                    NameCase{"dir.bmp/out.pNg", PictureFormat::kPNG}, NameCase{".png", PictureFormat::kPNG},
                    NameCase{"out.bmp", PictureFormat::kBMP}, NameCase{"png", PictureFormat::kBMP},
                    NameCase{"out.png.bmp", PictureFormat::kBMP}, NameCase{"out.pngs", PictureFormat::kBMP},
                    NameCase{"out_png", PictureFormat::kBMP}, NameCase{"", PictureFormat::kBMP}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SavePictureTest, WritesTheFormatTheNameAsksFor) {
    test::TempDir dir;
    Raster picture(3, 2, 0x102030);
    picture.SetPixel(2, 1, 0xA0B0C0);
    const std::string bmp = (dir / "picture.bmp").string();
    const std::string png = (dir / "picture.PNG").string();
    SavePicture(bmp, picture);
    SavePicture(png, picture);
    const std::string reference = (dir / "reference.bmp").string();
    SaveTrueColorBMP(reference, picture);
    EXPECT_EQ(test::ReadFileBytes(bmp), test::ReadFileBytes(reference));
    const DecodedPNG decoded = DecodePNG(test::ReadFileBytes(png));
    ASSERT_TRUE(decoded.Decoded()) << decoded.reason;
    // Six pixels of four bytes, row by row from the top; the changed pixel (2, 1) comes last, and
    // alpha is 255 throughout.
    EXPECT_EQ(decoded.rgba, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 255,
                                                       0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 255, 0xA0, 0xB0, 0xC0, 255}));
}

}  // namespace
}  // namespace tharn
