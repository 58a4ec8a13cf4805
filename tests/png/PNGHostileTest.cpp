// SPDX-License-Identifier: MIT
// Cut, changed and lying PNG files: each is refused with the right kind of
// answer, never decoded past its end, and nothing is allocated for what a
// header merely promises.
#include <gtest/gtest.h>

#include <cstring>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "png/PNGDecoder.h"
#include "png/PNGFixtures.h"

namespace tharn {
namespace {

using test::AssemblePNG;
using test::Bytes;
using test::Chunk;
using test::IDATChunk;
using test::IENDChunk;
using test::IHDRData;

// Scanlines of filter byte 0 and the given byte for every sample.
Bytes Scanlines(std::uint32_t row_bytes, std::uint32_t rows, std::uint8_t value) {
    Bytes lines;
    for (std::uint32_t y = 0; y < rows; ++y) {
        // Every PNG row opens with a byte naming its filter, and 0 means unfiltered, so the
        // samples stand as written. The count is in bytes, not pixels: Scanlines(4, 3, 9) gives 3
        // * (1 + 4) = 15 bytes, and a truecolour row of 2 pixels must ask for 6.
        lines.push_back(0);
        lines.insert(lines.end(), row_bytes, value);
    }
    return lines;
}

// Three bytes per entry, all alike: only the number of entries matters to the cases, so Palette(2)
// is 6 bytes and allows the indices 0 and 1.
Bytes Palette(std::size_t entries) { return Bytes(3 * entries, 0x40); }

// A small good grey picture: 4 x 3, 8 bits.
Bytes GoodGrey() {
    // Its 12 pixels take 48 bytes as RGBA, the number on which the two decoded-bytes cases turn;
    // another size here would need new limits there.
    return AssemblePNG({Chunk("IHDR", IHDRData(4, 3, 8, PNGColorType::kGrey)), IDATChunk(Scanlines(4, 3, 9)),
                        IENDChunk()});
}

// One row of the table: the file, the limits it is decoded under and the answer expected. The same
// row is run through both ways of decoding, so its answer must hold for each.
struct HostileCase {
    const char* name;
    Bytes png;
    PNGDecodeStatus status;
    std::string reason;  // empty: any
    // Written as {} in the table where the defaults of PNGDecodeLimits are to apply.
    PNGDecodeLimits limits;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct instead of the case's name.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Only this limit is changed and the others keep their defaults, so a refusal can be put down to
// the one under test.
PNGDecodeLimits DecodedBytesLimit(std::size_t bytes) {
    PNGDecodeLimits limits;
    limits.max_decoded_bytes = bytes;
    return limits;
}

PNGDecodeLimits ChunkCacheLimit(std::size_t bytes) {
    PNGDecodeLimits limits;
    limits.max_chunk_cache_bytes = bytes;
    return limits;
}

// Puts the IHDR chunk first, as the format demands, and has Chunk build it with its CRC. A wrong
// field in the header data is therefore met as such and not hidden behind a checksum error.
Bytes WithIHDR(const Bytes& ihdr_data, const std::vector<Bytes>& rest) {
    std::vector<Bytes> chunks = {Chunk("IHDR", ihdr_data)};
    chunks.insert(chunks.end(), rest.begin(), rest.end());
    return AssemblePNG(chunks);
}

std::vector<HostileCase> HostileCases() {
    // One filter byte and one sample once inflated: enough for a 1 x 1 grey picture, so the cases
    // with a bad header differ from a good file in the header alone.
    const Bytes tiny_idat = IDATChunk(Scanlines(1, 1, 0));
    Bytes bad_crc = GoodGrey();
    // The signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so index 29
    // is the first byte of the CRC. The header fields themselves stay right.
    bad_crc[8 + 8 + 13] ^= 0x01;  // the IHDR chunk's CRC
    Bytes text(1000, 'a');
    // A tEXt chunk parts its keyword from its text by a zero byte, so this keeps the chunk well
    // formed. With 1000 bytes of data, a cache limit of 999 cannot hold it.
    text[3] = 0;  // keyword "aaa", then the text
    // Limits are tried from both sides where it matters: 4 x 3 pixels at 4 bytes are 48, refused
    // at 47 and decoded at 48. In the packed case 0b00011100 reads, two bits at a time from the
    // top, as the indices 0, 1 and 3 and two spare bits; three palette entries allow 0 to 2, so
    // the third pixel is at fault. Reasons are left empty where the exact wording is not part of
    // the test.
    return {
        {"Empty", {}, PNGDecodeStatus::kNotPNG, "not a PNG file", {}},
        {"OtherFormat", test::ToBytes("GIF89a"), PNGDecodeStatus::kNotPNG, "not a PNG file", {}},
        {"OtherFormatAtLength", test::ToBytes("BM6\x01 ...... a longer file"), PNGDecodeStatus::kNotPNG,
         "not a PNG file", {}},
        {"SignatureCut", {0x89, 'P', 'N'}, PNGDecodeStatus::kDamaged, "unexpected end of file", {}},
        {"WidthOverTheLimit", WithIHDR(IHDRData(65533, 1, 8, PNGColorType::kGrey), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kTooBig, "the width is over the limit of 65532 pixels", {}},
        {"HeightOverTheLimit", WithIHDR(IHDRData(1, 65536, 8, PNGColorType::kGrey), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kTooBig, "the height is over the limit of 65535 pixels", {}},
        {"WidthOverTheStandard", WithIHDR(IHDRData(0x80000000u, 1, 8, PNGColorType::kGrey), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"ZeroWidth", WithIHDR(IHDRData(0, 1, 8, PNGColorType::kGrey), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"BitDepthThree", WithIHDR(IHDRData(1, 1, 3, PNGColorType::kGrey), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"ColourTypeFive", WithIHDR(IHDRData(1, 1, 8, static_cast<PNGColorType>(5)), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"SixteenBitPalette", WithIHDR(IHDRData(1, 1, 16, PNGColorType::kIndexed), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"HeaderCRC", bad_crc, PNGDecodeStatus::kDamaged, "", {}},
        // The largest picture of the limits, with one byte of pixels: the
        // file cannot hold it, so no buffer of 17 GB is asked for.
        {"LargestPictureInATinyFile",
         WithIHDR(IHDRData(65532, 65535, 8, PNGColorType::kTrueColorAlpha), {tiny_idat, IENDChunk()}),
         PNGDecodeStatus::kDamaged, "the file is too short for its image", {}},
        {"DecodedBytesOverTheLimit", GoodGrey(), PNGDecodeStatus::kTooBig,
         "the pixels need 48 bytes, over the limit of 47", DecodedBytesLimit(47)},
        {"DecodedBytesAtTheLimit", GoodGrey(), PNGDecodeStatus::kDecoded, "", DecodedBytesLimit(48)},
        {"MetadataOverTheLimit",
         WithIHDR(IHDRData(4, 3, 8, PNGColorType::kGrey), {Chunk("tEXt", text), IDATChunk(Scanlines(4, 3, 9)), IENDChunk()}),
         PNGDecodeStatus::kTooBig, "its metadata chunks are over the decoder's limit", ChunkCacheLimit(999)},
        {"MetadataAtTheLimit",
         WithIHDR(IHDRData(4, 3, 8, PNGColorType::kGrey), {Chunk("tEXt", text), IDATChunk(Scanlines(4, 3, 9)), IENDChunk()}),
         PNGDecodeStatus::kDecoded, "", ChunkCacheLimit(4096)},
        {"PaletteImageWithoutPalette",
         WithIHDR(IHDRData(2, 2, 8, PNGColorType::kIndexed), {IDATChunk(Scanlines(2, 2, 0)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"IndexOutsideThePalette",
         WithIHDR(IHDRData(2, 2, 8, PNGColorType::kIndexed),
                  {Chunk("PLTE", Palette(2)), IDATChunk(Scanlines(2, 2, 2)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "a pixel's index lies outside the palette", {}},
        {"PackedIndexOutsideThePalette",
         WithIHDR(IHDRData(3, 1, 2, PNGColorType::kIndexed),
                  {Chunk("PLTE", Palette(3)), IDATChunk({0, 0b00011100}), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "a pixel's index lies outside the palette", {}},
        // The standard allows one palette: a second one, before or after
        // the pixels, leaves which colours they have in doubt.
        {"TwoPalettes",
         WithIHDR(IHDRData(2, 2, 8, PNGColorType::kIndexed),
                  {Chunk("PLTE", Palette(2)), Chunk("PLTE", Bytes(6, 0x80)), IDATChunk(Scanlines(2, 2, 1)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"PaletteAgainAfterThePixels",
         WithIHDR(IHDRData(2, 2, 8, PNGColorType::kIndexed),
                  {Chunk("PLTE", Palette(2)), IDATChunk(Scanlines(2, 2, 1)), Chunk("PLTE", Bytes(6, 0x80)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"TwoPalettesOfATruecolourPicture",
         WithIHDR(IHDRData(2, 2, 8, PNGColorType::kTrueColor),
                  {Chunk("PLTE", Palette(2)), Chunk("PLTE", Palette(2)), IDATChunk(Scanlines(6, 2, 1)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"PixelsMissing", WithIHDR(IHDRData(4, 3, 8, PNGColorType::kGrey), {IDATChunk(Scanlines(4, 2, 9)), IENDChunk()}),
         PNGDecodeStatus::kDamaged, "", {}},
        {"NoImageData", WithIHDR(IHDRData(4, 3, 8, PNGColorType::kGrey), {IENDChunk()}), PNGDecodeStatus::kDamaged, "",
         {}},
    };
}

// Holds no state of its own; it only binds the parameter type for the suite below.
class PNGHostileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(PNGHostileTest, GivesTheRightAnswer) {
    const HostileCase& c = GetParam();
    // The first pass decodes from the bytes in memory, the second through an Input, and both must
    // come to the same answer.
    for (int through_input = 0; through_input < 2; ++through_input) {
        // Made anew in each pass, so no reading position carries over.
        MemoryInput input(c.name, c.png);
        const DecodedPNG decoded = through_input ? DecodePNG(input, c.limits) : DecodePNG(c.png, c.limits);
        EXPECT_EQ(decoded.status, c.status) << decoded.reason;
        if (!c.reason.empty()) {
            EXPECT_EQ(decoded.reason, c.reason);
        }
        // A refusal must say why, even where the table leaves the wording open, and must not hand
        // over part of a picture.
        if (c.status != PNGDecodeStatus::kDecoded) {
            EXPECT_FALSE(decoded.reason.empty());
            EXPECT_TRUE(decoded.indices.empty() && decoded.rgba.empty() && decoded.palette.empty());
        }
    }
}

// The case names become test names, which GoogleTest requires to be unique and made of letters and
// digits; a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Files, PNGHostileTest, testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The header alone tells the size of a picture far beyond the limits
// without a pixel read, and the input stays where it was; a file whose
// header is at fault gives what the whole decode gives.
TEST(PNGHeaderTest, TellsAnySizeBeforeAPixelIsRead) {
    // The height of 70000 is over the limit of 65535 while the width of 60000 is within its own,
    // and the pixel data inflates to two bytes only.
    const Bytes bomb = WithIHDR(IHDRData(60000, 70000, 1, PNGColorType::kIndexed),
                                {Chunk("PLTE", Palette(2)), IDATChunk(Scanlines(1, 1, 0)), IENDChunk()});
    MemoryInput input("bomb.png", bomb);
    const DecodedPNG header = DecodePNGHeader(input);
    ASSERT_TRUE(header.Decoded()) << header.reason;
    EXPECT_EQ(header.header.width, 60000u);
    EXPECT_EQ(header.header.height, 70000u);
    EXPECT_EQ(header.header.color_type, PNGColorType::kIndexed);
    EXPECT_TRUE(header.indices.empty() && header.rgba.empty());
    // The position must still be at the signature, since the next line decodes from the same
    // input.
    EXPECT_EQ(input.Position(), 0u);
    EXPECT_EQ(DecodePNG(input).status, PNGDecodeStatus::kTooBig);

    // One file for each stage of refusal: a foreign signature, a signature cut short, and a
    // complete header with a width of zero.
    for (const Bytes& faulty : {test::ToBytes("GIF89a"), Bytes{0x89, 'P', 'N'},
                                WithIHDR(IHDRData(0, 1, 8, PNGColorType::kGrey), {IENDChunk()})}) {
        MemoryInput other("other.png", faulty);
        const DecodedPNG refused = DecodePNGHeader(other);
        const DecodedPNG whole = DecodePNG(faulty);
        EXPECT_EQ(refused.status, whole.status);
        EXPECT_EQ(refused.reason, whole.reason);
    }
}

// Pictures that exercise each decoding path: palette at 2 bits interlaced
// with tRNS, and 16-bit truecolour with alpha.
std::vector<Bytes> SweepPictures() {
    // At 9 x 7 each of the seven interlace passes holds pixels, and a row of 9 two-bit indices
    // fills 18 bits, so its last byte is only partly used. The order matters: the read failure
    // test takes the second picture by its index.
    return {test::EncodeWithSpng(test::PatternPicture(9, 7, PNGColorType::kIndexed, 2, true, true)),
            test::EncodeWithSpng(test::PatternPicture(9, 7, PNGColorType::kTrueColorAlpha, 16, false, false))};
}

// Except a cut inside the last four bytes, IEND's CRC, which libspng does
// not read: every byte of the picture is there.
TEST(PNGSweepTest, EveryCutFileIsDamaged) {
    for (const Bytes& png : SweepPictures()) {
        // The uncut file has to decode first, or the refusals below would prove nothing about the
        // cut.
        ASSERT_TRUE(DecodePNG(png).Decoded());
        // Starts at 1 because an empty file is answered with kNotPNG, not kDamaged.
        for (std::size_t length = 1; length < png.size(); ++length) {
            const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length));
            // A length of size - 4 lacks the whole CRC of IEND and size - 1 only its last byte; in
            // both the pixels are complete.
            if (length >= png.size() - 4) {
                EXPECT_TRUE(DecodePNG(cut).Decoded()) << length;
                continue;
            }
            const DecodedPNG decoded = DecodePNG(cut);
            ASSERT_EQ(decoded.status, PNGDecodeStatus::kDamaged) << length << ": " << decoded.reason;
            MemoryInput input("cut.png", cut);
            ASSERT_EQ(DecodePNG(input).status, PNGDecodeStatus::kDamaged) << length;
        }
    }
}

// Each byte changed in turn: whatever the answer, a decoded result holds
// exactly the pixels its header names.
TEST(PNGSweepTest, EveryChangedByteGivesAConsistentAnswer) {
    for (const Bytes& png : SweepPictures()) {
        for (std::size_t at = 0; at < png.size(); ++at) {
            // Flips the lowest bit, the highest bit and all eight. No mask is zero, so the byte
            // really changes each time.
            for (std::uint8_t change : {0x01, 0x80, 0xFF}) {
                Bytes changed = png;
                changed[at] ^= change;
                const DecodedPNG decoded = DecodePNG(changed);
                // The first eight bytes are the signature, and a wrong byte there means another
                // format rather than a damaged PNG.
                if (at < 8) {
                    EXPECT_EQ(decoded.status, PNGDecodeStatus::kNotPNG) << at;
                }
                // Either answer is accepted past the signature, since some changes leave a file
                // that still decodes; only a decoded result has sizes to check.
                if (!decoded.Decoded()) continue;
                // Widened before multiplying, because a changed header may name sides whose
                // product does not fit in 32 bits.
                const std::size_t pixels = std::size_t{decoded.header.width} * decoded.header.height;
                if (decoded.Indexed()) {
                    // Indices are unpacked to one byte per pixel, even for the two-bit picture.
                    ASSERT_EQ(decoded.indices.size(), pixels) << at;
                    // Whoever looks up colours relies on this bound to stay inside the palette.
                    for (std::uint8_t index : decoded.indices) ASSERT_LT(index, decoded.palette.size()) << at;
                } else {
                    ASSERT_EQ(decoded.rgba.size(), 4 * pixels) << at;
                }
            }
        }
    }
}

// An input whose device fails after a number of bytes.
class FailingInput final : public Input {
public:
    FailingInput(Bytes bytes, std::size_t good) : Input("failing.png"), bytes_(std::move(bytes)), good_(good) {}

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override {
        // This check has to come before the subtraction below: both values are unsigned, and an
        // offset past good_ would wrap to a huge count.
        if (offset >= good_) throw CheckedError(Name(), "input/output error");
        // A read across the boundary comes back short and the next one fails: with good_ at 50,
        // asking for 100 bytes at offset 40 gives 10, and the read at 50 throws.
        const std::size_t count = std::min<std::size_t>(capacity, good_ - offset);
        std::memcpy(destination, bytes_.data() + offset, count);
        return count;
    }
    // Reports the full size, so the failure cannot be taken for a file that simply ends early.
    std::uint64_t DeviceSize() override { return bytes_.size(); }

private:
    Bytes bytes_;
    // Offsets below this can be read. It must not exceed the size of bytes_, or the copy would run
    // past the end.
    std::size_t good_;
};

TEST(PNGInputFailureTest, AFailedReadIsACheckedFailureNotAnAnswer) {
    const Bytes png = SweepPictures()[1];
    // Half the file is readable, so the signature and header arrive before the device fails.
    FailingInput input(png, png.size() / 2);
    try {
        DecodePNG(input);
        FAIL() << "no error";
    } catch (const CheckedError& error) {
        // The error must come through the decoder unchanged, with the input's name and the
        // device's reason, and not be turned into a kDamaged result.
        EXPECT_EQ(error.File(), "failing.png");
        EXPECT_EQ(error.Reason(), "input/output error");
    }
}

}  // namespace
}  // namespace tharn
