// SPDX-License-Identifier: MIT
// Every colour type and bit depth of the PNG standard, interlaced or not,
// with and without tRNS, written by libspng's encoder and checked against
// Qt's reader before the project's decoder reads it.
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "png/PNGDecoder.h"
#include "png/PNGFixtures.h"

namespace tharn {
namespace {

// Checks the PNG decoder against pictures whose pixels are known beforehand. StandardCases lists
// the combinations, PNGStandardTest turns its parameter into a sample picture, libspng encodes it,
// and ExpectDecodedAsPicture compares the decoder's answer with the samples or their RGBA form. A
// further test sends the same files through Qt, so that a wrong fixture can be told from a wrong
// decoder. Separate tests cover 16-bit rounding, one-pixel pictures and a palette shorter than the
// bit depth allows.
struct StandardCase {
    PNGColorType color_type;
    int bit_depth;
    bool interlaced;
    bool with_trns;
};

// The colour type's number in the PNG header indexes the table, so the unused numbers 1 and 5 need
// empty entries to keep the rest in place. A 2-bit palette picture, interlaced and with tRNS,
// becomes indexed2_interlaced_trns; the names must differ because googletest refuses duplicates.
std::string CaseName(const StandardCase& c) {
    static const char* const kTypeNames[] = {"grey", "", "truecolour", "indexed", "greyalpha", "", "truecolouralpha"};
    return std::string(kTypeNames[static_cast<int>(c.color_type)]) + std::to_string(c.bit_depth) +
           (c.interlaced ? "_interlaced" : "") + (c.with_trns ? "_trns" : "");
}

// Fifteen pairs of type and depth give 52 cases: the eleven without an alpha channel run in four
// variants, the four with one in two.
std::vector<StandardCase> StandardCases() {
    const std::vector<std::pair<PNGColorType, std::vector<int>>> depths = {
        {PNGColorType::kGrey, {1, 2, 4, 8, 16}},    {PNGColorType::kTrueColor, {8, 16}},
        {PNGColorType::kIndexed, {1, 2, 4, 8}},     {PNGColorType::kGreyAlpha, {8, 16}},
        {PNGColorType::kTrueColorAlpha, {8, 16}},
    };
    std::vector<StandardCase> cases;
    for (const auto& [color_type, bit_depths] : depths)
        for (int bit_depth : bit_depths)
            for (bool interlaced : {false, true})
                for (bool with_trns : {false, true}) {
                    const bool alpha_channel =
                        color_type == PNGColorType::kGreyAlpha || color_type == PNGColorType::kTrueColorAlpha;
                    if (with_trns && alpha_channel) continue;  // the standard allows no tRNS there
                    cases.push_back({color_type, bit_depth, interlaced, with_trns});
                }
    return cases;
}

class PNGStandardTest : public testing::TestWithParam<StandardCase> {
protected:
    // 13 x 9: odd sizes leave every Adam7 pass partly filled and no row a
    // whole number of bytes at 1, 2 and 4 bits.
    test::SamplePicture Picture() const {
        const StandardCase& c = GetParam();
        return test::PatternPicture(13, 9, c.color_type, c.bit_depth, c.interlaced, c.with_trns);
    }
};

// The expected values of 16-bit pictures go through the project's own NearestEightBit, so Qt's
// agreement here is what ties them to an outside reader.
TEST_P(PNGStandardTest, FixtureReadsInQtAsIntended) {
    const StandardCase& c = GetParam();
    // Qt 6.4 hands back the three samples of 16-bit truecolour with a tRNS
    // key as if they were four (ImageMagick reads the same file as intended).
    if (c.color_type == PNGColorType::kTrueColor && c.bit_depth == 16 && c.with_trns)
        GTEST_SKIP() << "Qt's reader mislays 16-bit truecolour with tRNS";
    const test::SamplePicture picture = Picture();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto rgba = test::DecodeRGBAWithQt(test::EncodeWithSpng(picture), width, height);
    ASSERT_TRUE(rgba.has_value());
    EXPECT_EQ(width, 13u);
    EXPECT_EQ(height, 9u);
    EXPECT_EQ(*rgba, test::ExpectedRGBA(picture));
}

// A failed ASSERT ends this helper but not the test that called it. with_trns is passed separately
// because a SamplePicture has no such flag.
void ExpectDecodedAsPicture(const DecodedPNG& decoded, const test::SamplePicture& picture, bool with_trns) {
    ASSERT_EQ(decoded.status, PNGDecodeStatus::kDecoded) << decoded.reason;
    EXPECT_EQ(decoded.reason, "");
    EXPECT_EQ(decoded.header.width, picture.width);
    EXPECT_EQ(decoded.header.height, picture.height);
    EXPECT_EQ(decoded.header.bit_depth, picture.bit_depth);
    EXPECT_EQ(decoded.header.color_type, picture.color_type);
    EXPECT_EQ(decoded.header.interlaced, picture.interlaced);
    EXPECT_EQ(decoded.header.has_trns, with_trns);
    if (picture.color_type != PNGColorType::kIndexed) {
        EXPECT_TRUE(decoded.indices.empty());
        EXPECT_EQ(decoded.rgba, test::ExpectedRGBA(picture));
        return;
    }
    EXPECT_TRUE(decoded.rgba.empty());
    // std::equal takes its length from the indices, so the sizes must agree first. The element
    // types differ, 8 against 16 bits, which rules out comparing the vectors directly.
    ASSERT_EQ(decoded.indices.size(), picture.samples.size());
    EXPECT_TRUE(std::equal(decoded.indices.begin(), decoded.indices.end(), picture.samples.begin()));
    ASSERT_EQ(decoded.palette.size(), picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        // A tRNS chunk may list fewer alphas than the palette has colours; entries past its end
        // are opaque. With 256 colours and three alphas, entry 3 onwards expects 255.
        const std::uint8_t alpha = i < picture.palette_alpha.size() ? picture.palette_alpha[i] : 255;
        const PNGColor& color = picture.palette[i];
        EXPECT_EQ(decoded.palette[i], (PNGPaletteEntry{color.red, color.green, color.blue, alpha})) << i;
    }
}

TEST_P(PNGStandardTest, DecodesFromBytes) {
    const test::SamplePicture picture = Picture();
    ExpectDecodedAsPicture(DecodePNG(test::EncodeWithSpng(picture)), picture, GetParam().with_trns);
}

TEST_P(PNGStandardTest, DecodesThroughAnInputFromItsPosition) {
    const test::SamplePicture picture = Picture();
    test::Bytes bytes = {'j', 'u', 'n', 'k'};
    const test::Bytes png = test::EncodeWithSpng(picture);
    bytes.insert(bytes.end(), png.begin(), png.end());
    MemoryInput input("picture.png", bytes);
    // Decoding has to start at the input's position: from offset 0 the four junk bytes would be
    // taken for the signature.
    input.Seek(4);
    ExpectDecodedAsPicture(DecodePNG(input), picture, GetParam().with_trns);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PNGStandardTest, testing::ValuesIn(StandardCases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST(PNGSixteenBitTest, NearestEightBitIsTheRoundedQuotientBy257) {
    // The counter is wider than the sample: a 16-bit one would wrap from 65535 to 0 and the loop
    // would not end.
    for (std::uint32_t v = 0; v <= 65535; ++v) {
        const std::uint8_t eight = NearestEightBit(static_cast<std::uint16_t>(v));
        // 65535 / 255 = 257: the nearest 8-bit value e has |v - 257 e| <= 128.
        ASSERT_LE(v > 257u * eight ? v - 257u * eight : 257u * eight - v, 128u) << v;
    }
    EXPECT_EQ(NearestEightBit(128), 0);
    EXPECT_EQ(NearestEightBit(129), 1);
    // 65406 is 254 * 257 + 128, the last value that still rounds down to 254; 65407 would give
    // 255.
    EXPECT_EQ(NearestEightBit(65535 - 129), 254);
    EXPECT_EQ(NearestEightBit(65535), 255);
}

TEST(PNGSixteenBitTest, SamplesAtTheRoundingEdgesDecodeToTheNearestValue) {
    // Grey 16-bit: the samples on each side of the halfway points 128.5,
    // 385.5 and 32767.5 - 128.
    test::SamplePicture picture = test::PatternPicture(8, 1, PNGColorType::kGrey, 16, false, false);
    picture.samples = {0, 128, 129, 385, 386, 32639, 32640, 65535};
    const DecodedPNG decoded = DecodePNG(test::EncodeWithSpng(picture));
    ASSERT_TRUE(decoded.Decoded()) << decoded.reason;
    // 385 / 257 lies just under 1.5 and gives 1, 386 / 257 just over it and gives 2; 32639 is
    // exactly 127 * 257, so it and 32640 both give 127.
    const std::uint8_t expected[] = {0, 0, 1, 1, 2, 127, 127, 255};
    for (std::size_t x = 0; x < 8; ++x) EXPECT_EQ(decoded.rgba[4 * x], expected[x]) << x;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto qt = test::DecodeRGBAWithQt(test::EncodeWithSpng(picture), width, height);
    ASSERT_TRUE(qt.has_value());
    EXPECT_EQ(*qt, decoded.rgba);
}

TEST(PNGDecoderTest, OnePixelPictures) {
    for (PNGColorType color_type : {PNGColorType::kGrey, PNGColorType::kIndexed, PNGColorType::kTrueColorAlpha})
        for (bool interlaced : {false, true}) {
            // Interlaced, a single pixel falls in the first Adam7 pass and leaves the other six
            // empty.
            const test::SamplePicture picture = test::PatternPicture(1, 1, color_type, 8, interlaced, false);
            ExpectDecodedAsPicture(DecodePNG(test::EncodeWithSpng(picture)), picture, false);
        }
}

// An optimizer may shrink a palette to the colours used: indices and
// palette are handed back as stored, however few.
TEST(PNGDecoderTest, ShortPaletteOfAnEightBitPicture) {
    test::SamplePicture picture = test::PatternPicture(5, 3, PNGColorType::kIndexed, 8, false, false);
    picture.palette.resize(3);
    // The pattern's indices can run up to 255, so they are folded into 0 to 2; one outside the
    // palette would make the decoder refuse the file.
    for (std::uint16_t& sample : picture.samples) sample %= 3;
    ExpectDecodedAsPicture(DecodePNG(test::EncodeWithSpng(picture)), picture, false);
}

}  // namespace
}  // namespace tharn
