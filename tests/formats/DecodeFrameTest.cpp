// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "formats/SSFormat.h"

namespace tharn {
namespace {

// Tests how DecodeFrame unpacks a frame into a pixel buffer. A packet is either a run, a nonzero
// count and the value to repeat, or a literal, a zero, a count and that many bytes. The
// parameterized test sizes both lengths to fit the buffers, while the bounds tests pass lengths
// that differ from them. Decoding ends quietly when either the data or the pixels run out.
struct DecodeCase {
    const char* name;
    TBuffer packed;
    std::int32_t pixel_count;
    TBuffer expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeFrameTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeFrameTest, YieldsThePixels) {
    const DecodeCase& c = GetParam();
    // The buffer starts as zeros, which is why pixels that no packet reaches are expected to be 0.
    TBuffer pixels(static_cast<std::size_t>(c.pixel_count));
    DecodeFrame(c.packed, pixels, static_cast<std::int32_t>(c.packed.size()), c.pixel_count);
    EXPECT_EQ(pixels, c.expected);
}

// Frames of 3 x 2 pixels unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Packets, DecodeFrameTest,
    testing::Values(
        DecodeCase{"RunThenLiteral", {0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03}, 6, {5, 5, 5, 1, 2, 3}},
        DecodeCase{"OneByteTooManyIsIgnored", {0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x09}, 6, {5, 5, 5, 1, 2, 3}},
        DecodeCase{"ShortDataLeavesZeros", {0x02, 0x07}, 6, {7, 7, 0, 0, 0, 0}},
        DecodeCase{"EmptyLiteralWritesNothing", {0x00, 0x00, 0x02, 0x04}, 6, {4, 4, 0, 0, 0, 0}},
        DecodeCase{"StopsAtTheLastPixel", {0x05, 0x01, 0x03, 0x02, 0x04, 0x09}, 6, {1, 1, 1, 1, 1, 2}},
        DecodeCase{"LiteralStopsAtTheLastPixel", {0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, 6, {1, 2, 3, 4, 5, 6}},
        DecodeCase{"LiteralCutByTheEndOfData", {0x01, 0x09, 0x00, 0x05, 0x01, 0x02}, 6, {9, 1, 2, 0, 0, 0}},
        DecodeCase{"NoData", {}, 6, {0, 0, 0, 0, 0, 0}},
        DecodeCase{"ALoneByteIsNoPacket", {0x05}, 6, {0, 0, 0, 0, 0, 0}},
        DecodeCase{"RunOf255", {0xFF, 0x02, 0x01, 0x03}, 257, [] {
                       // 0xFF is the longest run one packet can hold: 255 pixels of 2, then one of
                       // 3, and pixel 256 is left at 0.
                       TBuffer expected(257, 2);
                       expected[255] = 3;
                       expected[256] = 0;
                       return expected;
                   }()}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(DecodeFrameBoundsTest, UsesOnlyThePackedLengthGiven) {
    // A run, then a run the packed length leaves out.
    TBuffer packed = {0x02, 0x07, 0x02, 0x08};
    TBuffer pixels(4);
    DecodeFrame(packed, pixels, 2, 4);
    EXPECT_EQ(pixels, (TBuffer{7, 7, 0, 0}));
}

TEST(DecodeFrameBoundsTest, LengthsBeyondTheBuffersStayInside) {
    // Lengths that promise more than the buffers hold: the sanitizers would
    // catch any access beyond them.
    TBuffer packed = {0x00, 0x09, 0x01, 0x02};
    TBuffer pixels(3);
    // The literal promises 9 bytes but only 2 follow, so the third pixel stays 0.
    DecodeFrame(packed, pixels, INT32_MAX, INT32_MAX);
    EXPECT_EQ(pixels, (TBuffer{1, 2, 0}));
    TBuffer runs = {0x09, 0x04};
    // Here the pixels are the limit: a run of 9 fills the 3 there are.
    DecodeFrame(runs, pixels, 1000, 1000);
    EXPECT_EQ(pixels, (TBuffer{4, 4, 4}));
    // Negative lengths write nothing, so the 4s of the call before remain.
    DecodeFrame(runs, pixels, -5, -5);
    EXPECT_EQ(pixels, (TBuffer{4, 4, 4}));
}

}  // namespace
}  // namespace tharn
