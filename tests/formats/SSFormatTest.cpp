// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/SSFormat.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A literal passed as a string_view leaves out its terminating zero, so "LAP " adds exactly four
// bytes, the length of a block tag.
void Append(Bytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
void AppendZeros(Bytes& bytes, std::size_t count) { bytes.insert(bytes.end(), count, 0); }

// A 60-byte frame header: 16 bytes nobody reads, width, height, 36 more.
void AppendFrameHeader(Bytes& bytes, std::int32_t width, std::int32_t height) {
    AppendZeros(bytes, 16);
    PutI32(bytes, width);
    PutI32(bytes, height);
    AppendZeros(bytes, 36);
}

// A 48-byte sprite block header whose last 4 bytes are the frame count.
void AppendSpriteBlockHeader(Bytes& bytes, std::int32_t frame_count) {
    // 44 zeros and the 4-byte count make 48 bytes, so the offset table the tests put behind this
    // starts at byte 48.
    AppendZeros(bytes, 44);
    PutI32(bytes, frame_count);
}

// The message of the CheckedError that body throws, or "" when none is thrown.
template <typename Body>
std::string ReasonOf(Body body) {
    // Only a CheckedError is turned into text. Anything else that body throws goes on to
    // googletest and fails the test.
    try {
        body();
    } catch (const CheckedError& error) {
        return error.Reason();
    }
    return "";
}

// Builds a header without any input, for calls that take one directly. std::copy does not check
// the length of its target, so a tag must not be longer than header.Tag. The default size of 8 is
// a block that is its header alone.
TBlockHeader HeaderOf(std::string_view tag, std::int32_t size = 8) {
    TBlockHeader header;
    std::copy(tag.begin(), tag.end(), header.Tag.begin());
    header.Size = size;
    return header;
}

struct KindCase {
    // A std::string built with an explicit length keeps zero bytes, so "LAP\0" stays four bytes
    // long. Converted from the bare literal it would end at the zero.
    std::string tag;  // four bytes
    BlockKind kind;
    std::string text;
};

// googletest finds this through the argument's namespace, so it has to stay beside KindCase.
// PrintToString writes zero bytes as escapes, which keeps tags such as "LAP\0" readable in a
// failure.
void PrintTo(const KindCase& c, std::ostream* out) { *out << '"' << testing::PrintToString(c.tag) << '"'; }

class BlockTagTest : public testing::TestWithParam<KindCase> {};

// The kind depends on all four bytes, while the text stops at the first zero byte: "SS\0 " is
// shown as "SS" but is not a sprite block, and "\0XYZ" is shown as an empty text.
TEST_P(BlockTagTest, IsComparedOnAllFourBytes) {
    const KindCase& c = GetParam();
    EXPECT_EQ(KindOfBlock(HeaderOf(c.tag)), c.kind);
    EXPECT_EQ(TagText(HeaderOf(c.tag)), c.text);
}

INSTANTIATE_TEST_SUITE_P(Tags, BlockTagTest,
                         testing::Values(KindCase{"LAP ", BlockKind::kPalette, "LAP "},
                                         KindCase{"SS  ", BlockKind::kSprite, "SS  "},
                                         KindCase{"SS4M", BlockKind::kUnknown, "SS4M"},
                                         KindCase{"lap ", BlockKind::kUnknown, "lap "},
                                         KindCase{"Ss  ", BlockKind::kUnknown, "Ss  "},
                                         KindCase{std::string("LAP\0", 4), BlockKind::kUnknown, "LAP"},
                                         KindCase{std::string("SS\0 ", 4), BlockKind::kUnknown, "SS"},
                                         KindCase{std::string("\0XYZ", 4), BlockKind::kUnknown, ""}));

TEST(BlockHeaderTest, ReadsTagAndSize) {
    Bytes bytes;
    Append(bytes, "LAP ");  // tag
    PutI32(bytes, 20);      // block size
    MemoryInput input("f.ss", bytes);
    TBlockHeader header = ReadBlockHeader(input);
    EXPECT_EQ(KindOfBlock(header), BlockKind::kPalette);
    EXPECT_EQ(header.Size, 20);
    EXPECT_EQ(input.Position(), 8u);
}

// A block's size counts its own 8 header bytes, so for an unknown tag 8 is the smallest that makes
// sense. Files of 1 to 7 bytes end inside the header, and those must fail as a short file.
TEST(BlockHeaderTest, SizeBelowEightAndShortHeaderAreCheckedFailures) {
    for (std::int32_t size : {7, 0, -1, INT32_MIN}) {
        Bytes bytes;
        Append(bytes, "ABCD");
        PutI32(bytes, size);
        MemoryInput input("f.ss", bytes);
        EXPECT_EQ(ReasonOf([&] { ReadBlockHeader(input); }), "block size " + std::to_string(size) + " is below 8");
    }
    for (std::size_t length = 1; length < 8; ++length) {
        MemoryInput input("f.ss", Bytes(length, 'A'));
        EXPECT_EQ(ReasonOf([&] { ReadBlockHeader(input); }), kUnexpectedEndOfFile) << length;
    }
}

// The lower limit of 8 applies to unknown tags only. With these two tags the same four sizes must
// come back unchanged, because their bodies are read by their own counts and tables.
TEST(BlockHeaderTest, PaletteAndSpriteBlocksKeepASizeBelowEight) {
    for (std::string_view tag : {"LAP ", "SS  "})
        for (std::int32_t size : {7, 0, -1, INT32_MIN}) {
            Bytes bytes;
            Append(bytes, tag);
            PutI32(bytes, size);
            MemoryInput input("f.ss", bytes);
            // Declared outside the lambda and assigned through the reference, so the size can
            // still be checked after ReasonOf returns.
            TBlockHeader header;
            EXPECT_EQ(ReasonOf([&] { header = ReadBlockHeader(input); }), "") << tag << size;
            EXPECT_EQ(header.Size, size);
        }
}

TEST(SkipBlockTest, MovesToTheEndOfTheBlock) {
    Bytes bytes;
    Append(bytes, "ABCD");  // unknown tag
    PutI32(bytes, 12);      // block size: 4 bytes of content
    Append(bytes, "wxyz");  // content
    Append(bytes, "LAP ");  // the next block's tag
    MemoryInput input("f.ss", bytes);
    // The header is read while the argument is evaluated, so the skip starts at byte 8. It moves
    // on by 12 - 8 = 4 bytes of content and ends at byte 12, where the next tag begins.
    SkipBlockBody(input, ReadBlockHeader(input));
    EXPECT_EQ(input.Position(), 12u);

    input.Seek(0);
    // The skip is relative to the current position: a size of 8 has no content, so the input stays
    // at byte 0.
    SkipBlockBody(input, HeaderOf("ABCD", 8));
    EXPECT_EQ(input.Position(), 0u);
    // A size reaching far past the end of the file is no failure here; the input just ends up at
    // its end.
    SkipBlockBody(input, HeaderOf("ABCD", INT32_MAX));
    EXPECT_TRUE(input.AtEnd());
}

// The fields stand in the order of the four bytes of an entry in the block, which PaletteBlockBody
// writes out one after the other.
struct PaletteEntry {
    std::uint8_t blue, green, red, index;
};

// The count is written as given and not taken from the entries, so that tests can make the two
// disagree.
Bytes PaletteBlockBody(std::int32_t count, const std::vector<PaletteEntry>& entries) {
    Bytes bytes;
    PutI32(bytes, count);  // entry count
    for (const PaletteEntry& e : entries) bytes.insert(bytes.end(), {e.blue, e.green, e.red, e.index});
    return bytes;
}

TEST(PaletteBlockTest, LaterEntriesWinAndComponentsAreScaled) {
    // Index 7 comes twice, and the second entry must win: 10, 20, 30 times 4 gives 40, 80, 120.
    // Nothing of the first entry's blue 63 may remain.
    Bytes body = PaletteBlockBody(3, {{63, 0, 0, 7}, {10, 20, 30, 7}, {64, 65, 255, 255}});
    body.push_back(0xAA);  // the next block: not part of the palette
    MemoryInput input("f.ss", body);
    TPalette palette;
    palette.fill(0x11);  // whatever came before is cleared
    ReadPaletteBlock(input, palette);
    // A colour takes four bytes, so index 7 starts at byte 28. All bytes not set below are
    // expected to be 0, which also shows that the 0x11 filling is gone.
    TPalette expected{};
    expected[4 * 7 + 0] = 40;  // blue
    expected[4 * 7 + 1] = 80;  // green
    expected[4 * 7 + 2] = 120; // red
    expected[4 * 255 + 0] = 0;    // 64 loses its high bits
    expected[4 * 255 + 1] = 4;    // 65
    expected[4 * 255 + 2] = 252;  // 255: 0xFF << 2 within the byte
    EXPECT_EQ(palette, expected);
    EXPECT_EQ(input.Position(), 4u + 3 * 4);
}

TEST(PaletteBlockTest, CountZeroGivesBlackAnd256IsAccepted) {
    MemoryInput empty("f.ss", PaletteBlockBody(0, {}));
    TPalette palette;
    palette.fill(0x11);
    ReadPaletteBlock(empty, palette);
    EXPECT_EQ(palette, TPalette{});

    std::vector<PaletteEntry> all;
    for (int i = 0; i < 256; ++i) all.push_back({1, 2, 3, static_cast<std::uint8_t>(i)});
    MemoryInput full("f.ss", PaletteBlockBody(256, all));
    ReadPaletteBlock(full, palette);
    EXPECT_EQ(palette[4 * 255 + 2], 12);
    // The fourth byte of a colour stays 0; the entry's index, here 255, is not copied into it.
    EXPECT_EQ(palette[4 * 255 + 3], 0);
}

TEST(PaletteBlockTest, CountOutsideTheTableOrShortEntriesFail) {
    TPalette palette{};
    for (std::int32_t count : {-1, 257, INT32_MIN, INT32_MAX}) {
        // No entries follow the count. The message must still be the one about the range, so the
        // count has to be checked before any entry is read.
        MemoryInput input("f.ss", PaletteBlockBody(count, {}));
        EXPECT_EQ(ReasonOf([&] { ReadPaletteBlock(input, palette); }),
                  "palette block with " + std::to_string(count) + " entries (0 to 256 allowed)");
    }
    // Two entries are announced but only the 4 bytes of one are there.
    MemoryInput short_entries("f.ss", PaletteBlockBody(2, {{1, 2, 3, 4}}));
    EXPECT_EQ(ReasonOf([&] { ReadPaletteBlock(short_entries, palette); }), kUnexpectedEndOfFile);
}

// The body of a sprite block (behind its block header) with N = 2 and the
// offsets 0 and 0; the frame data area is 200 bytes: an empty frame 0 and a
// frame 1 of 4 x 5 pixels at offset 60 with 80 bytes of packed data.
Bytes ExampleSpriteBlockBody() {
    Bytes bytes;
    AppendSpriteBlockHeader(bytes, 2);
    PutI32(bytes, 0);  // offset of frame 0
    PutI32(bytes, 0);  // offset of frame 1
    AppendFrameHeader(bytes, 0, 0);
    AppendFrameHeader(bytes, 4, 5);
    bytes.push_back(20);  // packed data: a run of 20 pixels of value 9,
    bytes.push_back(9);
    // 2 bytes of run and these 78 make the 80 packed bytes of frame 1. Both headers and the packed
    // data fill the area: 60 + 60 + 80 = 200.
    AppendZeros(bytes, 78);  // then empty literals
    return bytes;
}
// The block size includes the 8-byte block header that the body above leaves out: header 8, sprite
// header 48, two offsets 8, frame data 200, together 264.
constexpr std::int32_t kExampleBlockSize = 8 + 48 + 8 + 200;

TEST(SpriteBlockTest, AFrameNotBelowTheNextIsItsHeaderAlone) {
    Bytes body = ExampleSpriteBlockBody();
    ASSERT_EQ(body.size(), 48u + 8 + 200);
    MemoryInput input("f.ss", body);
    std::int32_t count = ReadFrameCount(input);
    ASSERT_EQ(count, 2);
    TSpriteList table = ReadFrameTable(input, count, kExampleBlockSize);
    // The table has one entry more than there are frames. The last is the end of the frame data
    // area: 264 - 8 - 48 - 2 * 4 = 200.
    EXPECT_EQ(table, (TSpriteList{0, 0, 200}));
    const std::uint64_t data_start = input.Position();
    EXPECT_EQ(data_start, 56u);

    // Reading a header can change the table. Entry 0 is not below entry 1, so entry 1 is moved to
    // 0 + 60, right behind the header. Frames must therefore be read in order: before this call
    // entry 1 still points at frame 0.
    TFrameHeader frame0 = ReadFrameHeader(input, data_start, table, 0);
    EXPECT_EQ(table, (TSpriteList{0, 60, 200}));
    EXPECT_EQ(frame0.PackedLength, 0);
    EXPECT_TRUE(IsEmptyFrame(frame0));

    TFrameHeader frame1 = ReadFrameHeader(input, data_start, table, 1);
    EXPECT_EQ(frame1.Width, 4);
    EXPECT_EQ(frame1.Height, 5);
    // The distance to the next entry less the header: 200 - 60 - 60 = 80.
    EXPECT_EQ(frame1.PackedLength, 80);
    TBuffer pixels = ReadFramePixels(input, frame1, 1);
    EXPECT_EQ(pixels, TBuffer(20, 9));
    // The first run already fills all 4 x 5 = 20 pixels, yet the input must end up behind all 80
    // packed bytes.
    EXPECT_TRUE(input.AtEnd());
}

TEST(SpriteBlockTest, ADecreasingEntryIsMovedBehindTheHeader) {
    Bytes bytes;
    AppendSpriteBlockHeader(bytes, 2);
    PutI32(bytes, 60);  // offset of frame 0
    PutI32(bytes, 0);   // offset of frame 1: below frame 0's
    AppendFrameHeader(bytes, 9, 9);  // at 0, never read as a frame
    AppendFrameHeader(bytes, 1, 1);  // frame 0, at 60
    AppendFrameHeader(bytes, 2, 1);  // frame 1, at 120: right behind frame 0
    bytes.insert(bytes.end(), {0x02, 0x06});
    MemoryInput input("f.ss", bytes);
    // The frame data area holds three headers and 2 packed bytes, 3 * 60 + 2 = 182, which becomes
    // the end entry.
    TSpriteList table = ReadFrameTable(input, ReadFrameCount(input), 8 + 48 + 8 + 182);
    const std::uint64_t data_start = input.Position();

    TFrameHeader frame0 = ReadFrameHeader(input, data_start, table, 0);
    EXPECT_EQ(frame0.Width, 1);
    EXPECT_EQ(frame0.PackedLength, 0);
    // Entry 1 was 0, below frame 0's offset of 60, so it is moved to 60 + 60 = 120.
    EXPECT_EQ(table[1], 120);
    // With a packed length of 0 the one pixel keeps the value 0. The bytes that follow belong to
    // frame 1's header and must not be taken as packed data.
    EXPECT_EQ(ReadFramePixels(input, frame0, 0), TBuffer{0});  // reads no packed data

    TFrameHeader frame1 = ReadFrameHeader(input, data_start, table, 1);
    EXPECT_EQ(frame1.Width, 2);
    EXPECT_EQ(frame1.PackedLength, 2);
    EXPECT_EQ(ReadFramePixels(input, frame1, 1), (TBuffer{6, 6}));
}

TEST(SpriteBlockTest, NoFramesLeavesTheEndEntryOnly) {
    Bytes bytes;
    AppendSpriteBlockHeader(bytes, 0);
    MemoryInput input("f.ss", bytes);
    // Without frames the end entry is 56 - 8 - 48 = 0, and no table bytes are read, so the input
    // stays behind the 48-byte header.
    EXPECT_EQ(ReadFrameTable(input, ReadFrameCount(input), 56), (TSpriteList{0}));
    EXPECT_EQ(input.Position(), 48u);
}

TEST(SpriteBlockTest, EndEntryIsA32BitValue) {
    // A block size that disagrees with the table gives a negative end entry.
    Bytes bytes;
    AppendSpriteBlockHeader(bytes, 1);
    PutI32(bytes, 0);
    MemoryInput input("f.ss", bytes);
    // 8 - 8 - 48 - 4 = -52. The table is returned with this negative entry and no error is raised
    // at this point.
    EXPECT_EQ(ReadFrameTable(input, ReadFrameCount(input), 8), (TSpriteList{0, -52}));
}

TEST(SpriteBlockTest, BadCountsAndTablesAreCheckedFailures) {
    Bytes negative;
    AppendSpriteBlockHeader(negative, -3);
    MemoryInput negative_input("f.ss", negative);
    EXPECT_EQ(ReasonOf([&] { ReadFrameCount(negative_input); }), "negative frame count -3");

    // A count whose table the file cannot hold is refused before allocating.
    Bytes huge;
    AppendSpriteBlockHeader(huge, INT32_MAX);
    PutI32(huge, 0);
    MemoryInput huge_input("f.ss", huge);
    // The count asks for 2147483647 offsets of 4 bytes, while only 4 bytes follow the header.
    EXPECT_EQ(ReasonOf([&] { ReadFrameTable(huge_input, ReadFrameCount(huge_input), 100); }), kUnexpectedEndOfFile);

    MemoryInput short_header("f.ss", Bytes(47, 0));
    EXPECT_EQ(ReasonOf([&] { ReadFrameCount(short_header); }), kUnexpectedEndOfFile);
}

TEST(SpriteBlockTest, FrameHeadersOutsideTheFileAreCheckedFailures) {
    Bytes bytes;
    AppendSpriteBlockHeader(bytes, 2);
    PutI32(bytes, -100);  // before the start of the file
    PutI32(bytes, 1000);  // behind its end
    MemoryInput input("f.ss", bytes);
    // The offsets increase and the end entry is 2000 - 64 = 1936, so no entry is moved and both
    // bad offsets are used as they stand.
    TSpriteList table = ReadFrameTable(input, ReadFrameCount(input), 2000);
    const std::uint64_t data_start = input.Position();
    // Offsets count from the start of the frame data at byte 56: 56 - 100 = -44 lies before the
    // file. Frame 1 would be at 56 + 1000 = 1056, behind the end of a 56-byte file.
    EXPECT_EQ(ReasonOf([&] { ReadFrameHeader(input, data_start, table, 0); }), "seek to a negative position");
    EXPECT_EQ(ReasonOf([&] { ReadFrameHeader(input, data_start, table, 1); }), kUnexpectedEndOfFile);
}

struct EmptyCase {
    std::int32_t width, height;
    bool empty;
};

void PrintTo(const EmptyCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class EmptyFrameTest : public testing::TestWithParam<EmptyCase> {};

// A frame is empty when a side is not positive or when the product, wrapped to 32 bits, is not.
// 70000 x 70000 = 4900000000 wraps to 605032704 and so does not count as empty; ReadFramePixels
// refuses it by its sides instead.
TEST_P(EmptyFrameTest, UsesThe32BitProduct) {
    const EmptyCase& c = GetParam();
    EXPECT_EQ(IsEmptyFrame(TFrameHeader{c.width, c.height, 0}), c.empty) << c.width << " x " << c.height;
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmptyFrameTest,
                         testing::Values(EmptyCase{3, 2, false}, EmptyCase{1, 1, false}, EmptyCase{0, 5, true},
                                         EmptyCase{5, 0, true}, EmptyCase{-1, 5, true}, EmptyCase{5, -1, true},
                                         EmptyCase{-2, -3, true},         // positive product, still empty
                                         EmptyCase{65536, 65536, true},   // product wraps to 0
                                         EmptyCase{46341, 46341, true},   // product wraps negative
                                         EmptyCase{65532, 65535, true},   // above INT32_MAX: negative
                                         EmptyCase{70000, 70000, false},  // wraps to a positive value
                                         EmptyCase{INT32_MIN, INT32_MIN, true}));

// The product alone does not decide emptiness: -2 x -3 gives 6 here, although such a frame is
// empty. 46341 x 46341 = 2147488281 is just above INT32_MAX and becomes -2147479015 after taking
// off 2^32.
TEST(EmptyFrameTest, ProductWrapsWithoutUndefinedBehaviour) {
    EXPECT_EQ(PixelProduct(65536, 65536), 0);
    EXPECT_EQ(PixelProduct(46341, 46341), -2147479015);
    EXPECT_EQ(PixelProduct(INT32_MAX, INT32_MAX), 1);
    EXPECT_EQ(PixelProduct(-2, -3), 6);
}

struct FrameFailureCase {
    const char* name;
    TFrameHeader frame;
    // The length of the whole input, set apart from the packed length in the frame so that the two
    // can disagree.
    std::size_t bytes_left;
    std::string reason;
};

void PrintTo(const FrameFailureCase& c, std::ostream* out) { *out << c.name; }

class FramePixelsFailureTest : public testing::TestWithParam<FrameFailureCase> {};

TEST_P(FramePixelsFailureTest, IsRefusedBeforeAllocating) {
    const FrameFailureCase& c = GetParam();
    MemoryInput input("f.ss", Bytes(c.bytes_left, 0x01));
    // The 4 is only the frame's number for the message; the input starts directly at the packed
    // data.
    EXPECT_EQ(ReasonOf([&] { ReadFramePixels(input, c.frame, 4); }), c.reason);
}

// The sizes sit just beyond each limit: 65533 against 65532 and 65536 against 65535. 1025 x 1024 =
// 1049600 pixels is more than the 1024 x 1024 = 1048576 that a frame may have without packed data
// to match.
INSTANTIATE_TEST_SUITE_P(
    Frames, FramePixelsFailureTest,
    testing::Values(
        FrameFailureCase{"TooWide", {65533, 1, 2}, 2, "frame 4 is 65533 x 1 pixels, more than 65532 x 65535"},
        FrameFailureCase{"TooHigh", {1, 65536, 2}, 2, "frame 4 is 1 x 65536 pixels, more than 65532 x 65535"},
        FrameFailureCase{"WrappedProduct", {70000, 70000, 2}, 2,
                         "frame 4 is 70000 x 70000 pixels, more than 65532 x 65535"},
        FrameFailureCase{"NegativeLength", {2, 2, -10}, 2, "frame 4 has a negative packed length (-10)"},
        FrameFailureCase{"DataBehindTheEnd", {2, 2, 3}, 2, kUnexpectedEndOfFile},
        FrameFailureCase{"FarMorePixelsThanData", {65532, 10000, 2}, 2,
                         "frame 4 has 655320000 pixels, more than its 2 bytes of packed data can fill"},
        FrameFailureCase{"HeaderAloneAboveTheAllowance", {1025, 1024, 0}, 0,
                         "frame 4 has 1049600 pixels, more than its 0 bytes of packed data can fill"}),
    [](const testing::TestParamInfo<FrameFailureCase>& info) { return info.param.name; });

TEST(FramePixelsTest, PixelCountUpToTheAllowanceOrWhatTheDataCanFill) {
    MemoryInput small("f.ss", Bytes{});
    // Exactly 1048576 pixels are still accepted with no packed data at all.
    EXPECT_EQ(ReadFramePixels(small, TFrameHeader{1024, 1024, 0}, 0).size(), 1024u * 1024);
    // 4200 bytes of runs of 255 could fill 535500 pixels x 2; ask for 4200 x 255.
    Bytes runs;
    for (int i = 0; i < 2100; ++i) runs.insert(runs.end(), {0xFF, 0x03});
    MemoryInput large("f.ss", runs);
    // 4200 x 255 = 1071000 pixels is above the allowance of 1048576, so the frame is accepted on
    // the strength of its 4200 packed bytes. The 2100 runs fill only the first 2100 * 255 = 535500
    // pixels.
    TBuffer pixels = ReadFramePixels(large, TFrameHeader{4200, 255, 4200}, 0);
    ASSERT_EQ(pixels.size(), 4200u * 255);
    EXPECT_EQ(pixels[2100 * 255 - 1], 3);
    // The first pixel behind the last run: what the packed data does not reach is 0, and running
    // out of data is no failure.
    EXPECT_EQ(pixels[2100 * 255], 0);
}

}  // namespace
}  // namespace tharn
