// SPDX-License-Identifier: MIT
// The colours an exported picture shows, as the Python module's to_rgb
// gives them, and the refusal of a picture of another size.
#include <gtest/gtest.h>

#include <vector>

#include "roundtrip/PictureColours.h"
#include "roundtrip/RoundTrip.h"

namespace tharn {
namespace {

// A stored 6-bit component c shows as (c << 2) | (c >> 4): 63 is 255, 32
// is 130, 1 is 4; the fourth byte plays no part.
TEST(ExportColoursTest, StoredComponentsWidenToTheExportsColours) {
    TPalette stored{};
    const std::uint8_t entry1[] = {63, 32, 1, 200};  // blue, green, red, fourth
    std::copy(entry1, entry1 + 4, stored.begin() + 4);
    const PNGPalette palette = ExportPalette(stored);
    EXPECT_EQ(palette[1].red, 4);
    EXPECT_EQ(palette[1].green, 130);
    EXPECT_EQ(palette[1].blue, 255);
    EXPECT_EQ(palette[0].red + palette[0].green + palette[0].blue, 0);
}

TEST(ExportColoursTest, IndicesBecomeRedGreenBlueTriples) {
    PNGPalette palette{};
    palette[3] = PNGColor{10, 20, 30};
    palette[200] = PNGColor{1, 2, 3};
    const std::vector<std::uint8_t> indices = {3, 200, 3, 0};
    std::vector<std::uint8_t> rgb(indices.size() * 3, 99);
    ColoursOfIndices(indices.data(), indices.size(), palette, rgb.data());
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{10, 20, 30, 1, 2, 3, 10, 20, 30, 0, 0, 0}));
}

TEST(ExportColoursTest, GreyLevelsShowEachValueAsItsGrey) {
    const PNGPalette palette = GreyLevelPalette();
    for (int value : {0, 1, 128, 255}) {
        const PNGColor& colour = palette[static_cast<std::size_t>(value)];
        EXPECT_EQ(colour.red, value);
        EXPECT_EQ(colour.green, value);
        EXPECT_EQ(colour.blue, value);
    }
}

TEST(ExportColoursTest, AChangedSizeNamesBothSizes) {
    EXPECT_EQ(ChangedSizeReason(GameFileKind::kTT, 10, 4, 320, 200),
              "is 10 x 4 pixels; the tt picture must stay 320 x 200");
    EXPECT_EQ(ChangedSizeReason(GameFileKind::kCOD, 1, 2, 3, 4), "is 1 x 2 pixels; the cod picture must stay 3 x 4");
}

}  // namespace
}  // namespace tharn
