// SPDX-License-Identifier: MIT
// layerdump run as a program in a temporary directory: its lines, its exit
// status and every byte of the BMP files it leaves behind.
#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The grey of each index: the lowest of bits 1 to 7 that is set decides.
TPalette GreyPalette() {
    // Slot n is the grey for lowest set bit n. Slot 0 is never read, because the search starts at
    // bit 1.
    const std::uint8_t greys[8] = {0, 255, 127, 63, 31, 15, 7, 3};
    TPalette palette{};
    for (int index = 0; index < kPaletteEntries; ++index) {
        // Bit 0 is skipped, so indices 0 and 1 both run the search out to 8 and come out black.
        // Index 6 (bits 1 and 2) stops at bit 1 and gets 255; index 0x80 stops at bit 7 and gets
        // 3.
        int bit = 1;
        while (bit <= 7 && !(index & (1 << bit))) ++bit;
        std::uint8_t grey = bit <= 7 ? greys[bit] : 0;
        palette[4 * index + 0] = palette[4 * index + 1] = palette[4 * index + 2] = grey;
    }
    return palette;
}

// Width and height are not checked against the number of pixels, so the tests can also build files
// whose header and length disagree.
Bytes CODFile(std::uint16_t width, std::uint16_t height, const Bytes& pixels) {
    Bytes file;
    PutU16(file, width);   // width
    PutU16(file, height);  // height
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// The step of 7 makes neighbouring bytes differ, so a shifted or swapped row shows up in the
// comparison. Start 1 gives 1, 8, 15 and so on; sums past 255 wrap in the cast.
Bytes CountingPixels(std::size_t count, int start) {
    Bytes pixels(count);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint8_t>(start + 7 * i);
    return pixels;
}

TEST(LayerdumpTest, ShowsThePixelsThroughTheGreyPalette) {
    test::TempDir dir;
    const Bytes pixels = {0x00, 0x02, 0x04,   // top row
                          0x08, 0x80, 0x01};  // bottom row
    test::WriteFileBytes(dir / "pic.cod", CODFile(3, 2, pixels));
    auto result = test::RunProgram("layerdump", {"pic.cod"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Converting pic.cod (3x2) ...\n");
    Bytes bmp = test::ReadFileBytes(dir / "pic.bmp");
    EXPECT_EQ(bmp, test::ReferenceBmp(3, 2, GreyPalette(), pixels));
    // 14 and 40 bytes of headers plus 256 palette entries of 4 bytes make 1078; two rows of 3
    // pixels, each padded to 4 bytes, add 8. This has to be an ASSERT, since the next line builds
    // an iterator 1078 bytes in.
    ASSERT_EQ(bmp.size(), 1086u);
    // BMP rows are stored bottom first, so 08 80 01 and its zero pad byte come before the top row.
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.end()), (Bytes{0x08, 0x80, 0x01, 0x00, 0x00, 0x02, 0x04, 0x00}));
    test::ExpectQtDecodes(dir / "pic.bmp", 3, 2, GreyPalette(), pixels);
    test::DecodedBmp decoded = test::DecodeBmpWithQt(dir / "pic.bmp");
    // The decoded picture is top row first again. Index 0x02 shows as FF, 0x04 as 7F, 0x08 as 3F
    // and 0x80 as 03, while 0x00 and 0x01 are both black.
    EXPECT_EQ(decoded.rgb, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF, 0x7F7F7F, 0x3F3F3F, 0x030303, 0x000000}));
}

TEST(LayerdumpTest, ConvertsTheMatchesInNameOrderAndReportsTheOthers) {
    test::TempDir dir;
    fs::create_directory(dir / "maps");
    // A width of 5 needs three pad bytes per row and a width of 4 needs none, so both kinds of row
    // are covered.
    const Bytes first = CountingPixels(5 * 3, 1), second = CountingPixels(4 * 4, 2);
    test::WriteFileBytes(dir / "maps" / "x1.cod", CODFile(5, 3, first));
    test::WriteFileBytes(dir / "maps" / "X2.COD", CODFile(4, 4, second));
    test::WriteFileBytes(dir / "maps" / "x3.cod", CODFile(2, 2, CountingPixels(5, 3)));  // one byte too many
    test::WriteFileBytes(dir / "maps" / "x4.cod", {0x01, 0x00, 0x01});                     // no whole header
    test::WriteFileBytes(dir / "maps" / "x5.cod", CODFile(65533, 0, {}));                  // wider than a BMP
    test::WriteFileBytes(dir / "maps" / "x6.cod", CODFile(0, 5, {}));                      // an empty picture
    test::WriteFileBytes(dir / "maps" / "x10.cod", CODFile(1, 1, {0}));                    // '?' is one character
    // Longer than the 1078 bytes of headers and palette, so leftovers of the old file would show.
    test::WriteFileBytes(dir / "maps" / "x6.bmp", Bytes(3000, 0xEE));                      // replaced entirely

    std::string prefix = dir.Path().string() + "/maps/";
    // Running from the root with an absolute pattern shows that each BMP goes beside its source
    // and not into the current folder.
    auto result = test::RunProgram("layerdump", {prefix + "x?.cod"}, "/");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    // The pattern matches without regard to case and x1 comes before X2, where plain byte order
    // would put the capital first. Refused files do not stop the run or change its exit status.
    EXPECT_EQ(result.out, "Converting " + prefix + "x1.cod (5x3) ...\n" +      //
                              "Converting " + prefix + "X2.COD (4x4) ...\n" +  //
                              prefix + "x3.cod is not a valid COD file.\n" +   //
                              prefix + "x4.cod is not a valid COD file.\n" +   //
                              prefix + "x5.cod is not a valid COD file.\n" +   //
                              "Converting " + prefix + "x6.cod (0x5) ...\n");
    EXPECT_EQ(test::ListTree(dir / "maps"),
              (std::vector<std::string>{"X2.COD", "X2.bmp", "x1.bmp", "x1.cod", "x10.cod", "x3.cod", "x4.cod", "x5.cod",
                                        "x6.bmp", "x6.cod"}));
    EXPECT_EQ(test::ReadFileBytes(dir / "maps" / "x1.bmp"), test::ReferenceBmp(5, 3, GreyPalette(), first));
    EXPECT_EQ(test::ReadFileBytes(dir / "maps" / "X2.bmp"), test::ReferenceBmp(4, 4, GreyPalette(), second));
    EXPECT_EQ(test::ReadFileBytes(dir / "maps" / "x6.bmp"), test::ReferenceBmp(0, 5, GreyPalette(), {}));
    test::ExpectQtDecodes(dir / "maps" / "x1.bmp", 5, 3, GreyPalette(), first);
    test::ExpectQtDecodes(dir / "maps" / "X2.bmp", 4, 4, GreyPalette(), second);
}

TEST(LayerdumpTest, ArgumentsWithoutAnyMatchOrOfTheWrongCount) {
    test::TempDir dir;
    // The temporary folder stays empty, so the pattern in the last case has nothing to match. All
    // three messages are expected on standard output with status 0.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "Incorrect number of parameters.\n"},
        {{"a.cod", "b.cod"}, "Incorrect number of parameters.\n"},
        {{"*.cod"}, "*.cod not found\n"},
    };
    for (const auto& [arguments, out] : cases) {
        auto result = test::RunProgram("layerdump", arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, out);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
}  // namespace tharn
