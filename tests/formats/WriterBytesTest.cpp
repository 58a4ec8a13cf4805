// SPDX-License-Identifier: MIT
// The writers' bytes, field by field, for files small enough to check by eye.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "common/CheckedError.h"
#include "formats/CODWriter.h"
#include "formats/HashWriter.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "formats/WriterResults.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::RefusalOf;
using test::Written;

// Little pieces to spell a fixture with.
Bytes Le32(std::uint32_t value) {
    // The shifts put the lowest byte first on any host: 0x01020304 gives 4, 3, 2, 1. A negative
    // number passed as unsigned comes out in two's complement, so -1 gives four bytes of 0xFF.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}
// Round brackets choose the constructor that takes a count and a value; braces would choose the
// one that takes a list of elements.
Bytes Zeros(std::size_t count) { return Bytes(count, 0); }
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
// Each braced part is converted to Bytes, so a plain {2} can stand beside Text() and Zeros() in
// one list. An empty part adds nothing.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Pixel value 10 x row + column, so every tile byte tells where it came from.
TTPicture NumberedPicture(int width, int height) {
    TTPicture picture;
    picture.Width = width;
    picture.Height = height;
    // The row is the outer loop, so Pixels runs row by row from the top. Values stay distinct
    // while the width is at most 10; a 5 x 3 picture ends with 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Pixels.push_back(static_cast<std::uint8_t>(10 * y + x));
    return picture;
}

// 5 x 3 pixels in tiles of 2 x 2 leave a remainder in both directions, so both tile counts have to
// be rounded up.
TEST(TTWriterTest, HeaderFieldsAndPalette) {
    TTPicture picture = NumberedPicture(5, 3);
    // An entry takes 4 bytes, so entry 1 starts at index 4. Four different values make a swap of
    // components visible, and 63 is the highest colour value the writer accepts.
    picture.Palette[4 * 1 + 0] = 10;  // blue of entry 1
    picture.Palette[4 * 1 + 1] = 20;  // green
    picture.Palette[4 * 1 + 2] = 63;  // red
    picture.Palette[4 * 1 + 3] = 7;   // fourth byte, carried along
    const Bytes bytes = Written(EncodeTT(picture, 2, 2));
    const Bytes header = Join({
        {0x20, 0x20, 0x54, 0x54},  // Magic
        Le32(0),                   // not read
        Le32(5),                   // Width
        Le32(3),                   // Height
        Le32(3),                   // TilesAcross: 5 / 2 rounded up
        Le32(2),                   // TilesDown: 3 / 2 rounded up
        Le32(2),                   // TileWidth
        Le32(2),                   // TileHeight
    });
    // Eight 4-byte fields make 32 bytes and 256 palette entries of 4 bytes make 1024, so the tiles
    // start at 1056; 3 x 2 tiles of 4 bytes follow. This has to be an ASSERT, because the slices
    // below would run past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 1056u + 6 * 4);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 32), header);
    // The palette goes into the file as the picture holds it: the colour values are not scaled.
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 1056), Bytes(picture.Palette.begin(), picture.Palette.end()));
}

// A case gives sizes and expected tile bytes but no pixels, because the test builds the picture
// with NumberedPicture.
struct TileCase {
    const char* name;
    int width, height, tile_width, tile_height;
    Bytes tiles;  // every tile record behind the header, in tile-row order
};

// googletest finds this overload by the argument's type and prints the case's name on a failure
// instead of the bytes of the object.
void PrintTo(const TileCase& c, std::ostream* out) { *out << c.name; }

class TTTileTest : public testing::TestWithParam<TileCase> {};

TEST_P(TTTileTest, TileRecords) {
    const TileCase& c = GetParam();
    const Bytes bytes = Written(EncodeTT(NumberedPicture(c.width, c.height), c.tile_width, c.tile_height));
    // A shorter file would leave nothing to slice from. Exactly 1056 bytes is allowed, since a
    // picture without pixels has no tile records.
    ASSERT_GE(bytes.size(), 1056u);
    EXPECT_EQ(Bytes(bytes.begin() + 1056, bytes.end()), c.tiles);
}

// Tens give the row and units the column: 4, 14 is column 4 of rows 0 and 1. A record is tile
// width x tile height bytes long however little of it shows, so the 4 x 2 tile takes 8 bytes for
// its 6 pixels. The lambda at the end turns the case name into the test name, so names must be
// unique and hold letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TTTileTest,
    testing::Values(
        TileCase{"Exact", 4, 2, 2, 2, {0, 1, 10, 11, /**/ 2, 3, 12, 13}},
        // The last column shows 1 pixel a row, stored packed; the last row
        // shows 1 row; unused bytes are 0.
        TileCase{"CutRightAndBottom", 5, 3, 2, 2,
                 {0, 1, 10, 11, /**/ 2, 3, 12, 13, /**/ 4, 14, 0, 0,
                  20, 21, 0, 0, /**/ 22, 23, 0, 0, /**/ 24, 0, 0, 0}},
        // Visible width 3 of 4: row 1 starts at byte 3 of the record, not 4.
        TileCase{"PackedRowsOfOneTile", 3, 2, 4, 2, {0, 1, 2, 10, 11, 12, 0, 0}},
        TileCase{"TallTile", 2, 1, 2, 3, {0, 1, 0, 0, 0, 0}},
        TileCase{"NoPixels", 0, 0, 8, 8, {}}),
    [](const testing::TestParamInfo<TileCase>& info) { return info.param.name; });

TEST(TTWriterTest, RefusesWhatNoReaderCouldGetBack) {
    TTPicture good = NumberedPicture(2, 2);
    TTPicture wrong_count = good;
    // 3 pixels remain where 2 x 2 calls for 4.
    wrong_count.Pixels.pop_back();
    TTPicture negative = good;
    // With both sides negative the product is 4, just the number of pixels held, so a check of the
    // pixel count alone would let this picture through.
    negative.Width = -2;
    negative.Height = -2;
    TTPicture eight_bit_palette = good;
    // 64 is the first value that needs a seventh bit.
    eight_bit_palette.Palette[4 * 200 + 2] = 64;  // red of entry 200
    EXPECT_EQ(RefusalOf(EncodeTT(wrong_count, 2, 2)), "TT picture holds 3 pixels, not 2 x 2");
    EXPECT_EQ(RefusalOf(EncodeTT(negative, 2, 2)), "TT picture size -2 x -2 is negative");
    EXPECT_EQ(RefusalOf(EncodeTT(eight_bit_palette, 2, 2)), "TT palette entry 200 holds a colour byte above 63");
    // The picture is good here, so the refusal can come only from the tile size. One bad side is
    // enough, whichever it is.
    EXPECT_EQ(RefusalOf(EncodeTT(good, 0, 2)), "TT tile size 0 x 2 is below 1 x 1");
    EXPECT_EQ(RefusalOf(EncodeTT(good, 2, -1)), "TT tile size 2 x -1 is below 1 x 1");
    // The same 255 in one of the three bytes before it would be refused.
    good.Palette[3] = 255;  // the fourth byte is not a colour
    EXPECT_TRUE(EncodeTT(good, 2, 2).Ok());
}

// The packed streams are made of two kinds of packet. {3, 5} is a run, a count and the value to
// repeat; {0, 3, 1, 2, 3} is a literal, a 0, a count and that many pixels as they are. A run's
// count is therefore at least 1, because 0 announces a literal.
struct PackCase {
    const char* name;
    Bytes pixels;
    Bytes packed;
};

void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }

class PackFramePixelsTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackFramePixelsTest, Packets) {
    const PackCase& c = GetParam();
    // For the empty case data() may be null, and the count of 0 has to be enough for the function
    // not to read from it.
    EXPECT_EQ(PackFramePixels(c.pixels.data(), c.pixels.size()), c.packed);
}

Bytes Repeated(std::size_t count, std::uint8_t value) { return Bytes(count, value); }
// Neighbouring bytes differ, so no run can form and the packer has to use literals. The values are
// distinct up to a count of 256, after which they start again at 0.
Bytes Counting(std::size_t count) {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

// A count is one byte, so 300 equal pixels become runs of 255 and 45, and 256 different ones a
// literal of 255 and another of 1. Keeping a pair inside a literal is shorter: {1, 2, 2, 3} takes
// 6 bytes as one literal, but 3 + 2 + 3 = 8 when split around the pair. Three equal pixels do end
// an open literal.
INSTANTIATE_TEST_SUITE_P(
    Streams, PackFramePixelsTest,
    testing::Values(
        PackCase{"Nothing", {}, {}},
        PackCase{"OnePixel", {9}, {0, 1, 9}},
        PackCase{"RunThenLiteral", {5, 5, 5, 1, 2, 3}, {3, 5, /**/ 0, 3, 1, 2, 3}},
        PackCase{"LiteralThenRun", {1, 4, 4, 4}, {0, 1, 1, /**/ 3, 4}},
        // Two equal pixels stay inside a literal, but start a run when no
        // literal is open.
        PackCase{"PairInsideLiteral", {1, 2, 2, 3}, {0, 4, 1, 2, 2, 3}},
        PackCase{"PairAfterRun", {6, 6, 6, 7, 7}, {3, 6, /**/ 2, 7}},
        PackCase{"LongRunSplits", Repeated(300, 8), {255, 8, /**/ 45, 8}},
        PackCase{"LongLiteralSplits", Counting(256),
                 Join({{0, 255}, Counting(255), {0, 1, 255}})}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

TEST(SSWriterTest, FileHeaderPaletteBlockAndSpriteBlock) {
    SSContents contents;
    contents.PaletteEntries = 2;
    contents.Palette[0] = 1;  // entry 0: blue 1, green 2, red 3
    contents.Palette[1] = 2;
    contents.Palette[2] = 3;
    contents.Palette[4] = 63;  // entry 1: blue 63, green 0, red 10
    contents.Palette[6] = 10;
    contents.Palette[300] = 40;  // entry 75 lies past the count and is not written
    // The inner braces make one sprite of two frames. The first frame's pixels are those of the
    // RunThenLiteral case and pack to 7 bytes.
    contents.Sprites.push_back({SSFramePicture{3, 2, {5, 5, 5, 1, 2, 3}}, SSFramePicture{0, 4, {}}});
    // Block sizes count their own tag and size field. The sprite block has 8 + 44 + 4 = 56 bytes
    // up to the frame count, 2 x 4 of offsets and 127 of frame data. A frame header is 16 + 4 + 4
    // + 36 = 60 bytes, so frame 0 takes 67 with its packets, which is the offset of frame 1, and
    // frame 1 takes 60.
    const Bytes expected = Join({
        Text("SS4M"), Le32(0),               // file header
        Text("LAP "), Le32(20), Le32(2),     // palette block: size 12 + 2 x 4, two entries
        {1, 2, 3, 0}, {63, 0, 10, 1},        // blue, green, red, index
        Text("SS  "), Le32(191),             // sprite block: 56 + 2 x 4 + 127
        Zeros(44), Le32(2),                  // sprite block header, frame count last
        Le32(0), Le32(67),                   // frame offsets in the frame data area
        Zeros(16), Le32(3), Le32(2), Zeros(36),  // frame 0 header: width 3, height 2
        {3, 5, 0, 3, 1, 2, 3},               // frame 0 packets
        Zeros(16), Le32(0), Le32(4), Zeros(36),  // frame 1: empty, its header alone
    });
    EXPECT_EQ(Written(EncodeSS(contents)), expected);
}

TEST(SSWriterTest, EveryBlockSizeLeadsToTheNextBlock) {
    SSContents contents;
    contents.PaletteEntries = 256;
    // The middle sprite has no frames, yet it must still get a block with a right size, or the
    // walk below would miss the one behind it.
    contents.Sprites = {{SSFramePicture{4, 4, Repeated(16, 1)}}, {}, {SSFramePicture{1, 1, {2}}}};
    const Bytes bytes = Written(EncodeSS(contents));
    // The first block starts behind the 8-byte file header.
    std::size_t position = 8;
    std::vector<std::string> tags;
    while (position + 8 <= bytes.size()) {
        tags.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                          bytes.begin() + static_cast<std::ptrdiff_t>(position + 4));
        // The size is counted from the block's tag, so it is added to the block's start. Three of
        // its four bytes are enough for the blocks made here; the palette block, the largest, has
        // 12 + 4 x 256 = 1036 bytes.
        position += bytes[position + 4] | (bytes[position + 5] << 8) | (bytes[position + 6] << 16);
    }
    // A last block whose size is too large or too small would leave the walk somewhere other than
    // the end.
    EXPECT_EQ(position, bytes.size());
    EXPECT_EQ(tags, (std::vector<std::string>{"LAP ", "SS  ", "SS  ", "SS  "}));
}

TEST(SSWriterTest, RefusesWhatNoReaderCouldGetBack) {
    SSContents too_many_entries;
    too_many_entries.PaletteEntries = 257;
    SSContents negative_entries;
    negative_entries.PaletteEntries = -1;
    SSContents eight_bit;
    // 252 is 63 << 2, the form in which the reader hands out the highest component, so a palette
    // taken from the reader has to be shifted back before it is written.
    eight_bit.Palette[1] = 252;
    SSContents short_frame;
    short_frame.Sprites = {{SSFramePicture{2, 2, {1, 2, 3}}}};
    SSContents pixels_of_empty_frame;
    // 0 x 2 is no pixels at all, so the two held here are too many.
    pixels_of_empty_frame.Sprites = {{SSFramePicture{0, 2, {1, 2}}}};
    SSContents negative_size;  // readers would take -2 x -2 for an empty frame
    // The product is 4 and four pixels are held, so the count agrees and the sign has to be
    // checked by itself.
    negative_size.Sprites = {{SSFramePicture{-2, -2, {1, 2, 3, 4}}}};
    SSContents beyond_32_bits;  // 65536 x 65536 is 0 as a 32-bit product
    beyond_32_bits.Sprites = {{SSFramePicture{65536, 65536, {}}}};
    // The table holds pointers to the objects above, so they must stay alive until the loop is
    // done.
    const std::pair<const SSContents*, std::string> cases[] = {
        {&too_many_entries, "SS palette entry count 257 outside 0 to 256"},
        {&negative_entries, "SS palette entry count -1 outside 0 to 256"},
        {&eight_bit, "SS palette entry 0 holds a colour byte above 63"},
        {&short_frame, "SS frame of 2 x 2 pixels holds 3"},
        {&pixels_of_empty_frame, "SS frame of 0 x 2 pixels holds 2"},
        {&negative_size, "SS frame size is negative"},
        {&beyond_32_bits, "SS frame has more pixels than a 32-bit count"},
    };
    for (const auto& [contents, reason] : cases) EXPECT_EQ(RefusalOf(EncodeSS(*contents)), reason);
}

TEST(CODWriterTest, SizeThenPixels) {
    const Bytes pixels = {0x00, 0x02, 0x04, 0x08, 0x80, 0x01};
    EXPECT_EQ(Written(EncodeCOD(3, 2, pixels)), Join({{3, 0}, {2, 0}, pixels}));  // width, height (16-bit), pixels
    // With a side of 0 the file is its 4-byte header, and the other side is still stored.
    EXPECT_EQ(Written(EncodeCOD(0, 7, {})), (Bytes{0, 0, 7, 0}));
    EXPECT_EQ(Written(EncodeCOD(65535, 0, {})), (Bytes{0xFF, 0xFF, 0, 0}));
    // No pixels are due here, so the pixel count agrees and the refusal rests on the side alone,
    // one above the highest that fits in 16 bits.
    EXPECT_EQ(RefusalOf(EncodeCOD(65536, 0, {})), "COD picture size 65536 x 0 is above 65535");
    EXPECT_EQ(RefusalOf(EncodeCOD(3, 2, Bytes(5))), "COD picture holds 5 pixels, not 3 x 2");
}

TEST(HashWriterTest, OneEntryOneArchive) {
    THashEntry slot;
    slot.FileName = StoredName::FromText("a/b.tt");
    // Sct carries the IndexNumber of the archive that holds the file; both are 2 here.
    slot.Sct = 2;
    slot.Used = 1;
    // Four different bytes make the byte order visible in the file.
    slot.FileOfs = 0x01020304;
    slot.FileSize = 5;
    slot.EntryOfs = -1;
    const Bytes expected = Join({
        Le32(1),                              // entry count
        Text("a/b.tt"), Zeros(27),            // FileName, 33 bytes
        {2},                                  // Sct
        {1},                                  // Used
        {0x04, 0x03, 0x02, 0x01},             // FileOfs at offset 35
        Le32(5),                              // FileSize
        Le32(0xFFFFFFFF),                     // EntryOfs
        Text("ABC.DAT"), Zeros(26),           // IndexName, 33 bytes
        {2},                                  // IndexNumber
    });
    // The three parts are the entry count, one slot record of 33 + 1 + 1 + 3 x 4 bytes and one
    // archive record of 33 + 1. The next line checks the fixture itself before the writer is
    // compared with it.
    static_assert(4 + 47 + 34 == 85);
    ASSERT_EQ(expected.size(), 85u);
    EXPECT_EQ(EncodeHashFile({slot}, {THAGIndex{StoredName::FromText("ABC.DAT"), 2}}), expected);
}

TEST(HashWriterTest, NamesFillTheirFieldAtMost) {
    // A name of 33 characters leaves no room for a zero byte, so a reader has to stop at the end
    // of the field and cannot wait for a terminator.
    const std::string longest(33, 'n');
    const Bytes bytes = EncodeHashFile({THashEntry{StoredName::FromText(longest), 0, 1, 0, 0, 0}},
                                       {THAGIndex{StoredName::FromText(longest), 0}});
    ASSERT_EQ(bytes.size(), 85u);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 37), Text(longest));
    EXPECT_EQ(bytes[37], 0);  // Sct follows the name directly
    // The archive record starts at 4 + 47 = 51, and its last byte, at 84, is IndexNumber.
    EXPECT_EQ(Bytes(bytes.begin() + 51, bytes.begin() + 84), Text(longest));
    // A name that does not fit its field is refused, naming the name.
    const std::pair<std::string, std::string> refused[] = {
        {longest + "n", "name longer than the 33 bytes of its field"},
        {std::string("a\0b", 3), "name holds a zero byte"},
    };
    for (const auto& [name, reason] : refused) {
        // The error's File and Reason are both compared, which EXPECT_THROW could not do.
        // ADD_FAILURE is reached when the name was accepted.
        try {
            StoredName::FromText(name);
            ADD_FAILURE() << "stored " << name;
        } catch (const CheckedError& error) {
            EXPECT_EQ(error.File(), name);
            EXPECT_EQ(error.Reason(), reason);
        }
    }
}

TEST(HagCatalogueTest, FilesFollowEachOtherInTheirArchive) {
    HagCatalogue catalogue;
    catalogue.AddArchive(3, "ROOMS.DAT");
    // The base name ends at the first of the two dots, so the archive becomes G.HAG.
    catalogue.AddArchive(0, "G.X.DAT");
    catalogue.AddFile(3, "one", {1, 2, 3});
    // The slot keeps its offset and size but adds no bytes to archive 3: the next file there
    // starts at 3, right behind "one".
    catalogue.AddEmptySlot(THashEntry{StoredName::FromText("gone"), 3, 1, 40, 50, 60});
    catalogue.AddFile(0, "dir/two", {4});
    // The last argument becomes EntryOfs; the files added without it get 0.
    catalogue.AddFile(3, "three", {5, 6}, 77);

    ASSERT_EQ(catalogue.Archives().size(), 2u);
    EXPECT_EQ(catalogue.Archives()[0].FileName, "ROOMS.HAG");
    EXPECT_EQ(catalogue.Archives()[0].Bytes, (Bytes{1, 2, 3, 5, 6}));
    EXPECT_EQ(catalogue.Archives()[1].FileName, "G.HAG");
    EXPECT_EQ(catalogue.Archives()[1].Bytes, (Bytes{4}));

    // Slots stand in the order of the calls, whichever archive they belong to, while FileOfs
    // counts within each archive.
    const std::vector<THashEntry>& slots = catalogue.Slots();
    ASSERT_EQ(slots.size(), 4u);
    const auto fields = [](const THashEntry& s) {
        return std::make_tuple(s.FileName.Text(), s.Sct, s.Used, s.FileOfs, s.FileSize, s.EntryOfs);
    };
    EXPECT_EQ(fields(slots[0]), std::make_tuple(std::string("one"), 3, 1, 0, 3, 0));
    EXPECT_EQ(fields(slots[1]), std::make_tuple(std::string("gone"), 3, 0, 40, 50, 60));  // Used forced to 0
    EXPECT_EQ(fields(slots[2]), std::make_tuple(std::string("dir/two"), 0, 1, 0, 1, 0));
    EXPECT_EQ(fields(slots[3]), std::make_tuple(std::string("three"), 3, 1, 3, 2, 77));

    // The archive records keep the index names as declared, .DAT included, and follow the order of
    // declaration, so 3 comes before 0.
    EXPECT_EQ(catalogue.HashFileBytes(),
              EncodeHashFile(slots, {THAGIndex{StoredName::FromText("ROOMS.DAT"), 3},
                                     THAGIndex{StoredName::FromText("G.X.DAT"), 0}}));
}

TEST(HagCatalogueTest, RefusesArchivesTheExtractorCouldNotUse) {
    HagCatalogue catalogue;
    // 9 is the highest number allowed. The cases for a taken number and for a name that is too
    // long need this archive to exist.
    catalogue.AddArchive(9, "LAST.DAT");
    // Each refusal names what was to be written and why.
    const std::function<void()> refused[] = {
        [&] { catalogue.AddArchive(10, "TEN.DAT"); },         // no slot in the table
        [&] { catalogue.AddArchive(1, "NODOT"); },            // archive "HAG", no base name
        [&] { catalogue.AddArchive(1, ".DAT"); },             // empty base name
        [&] { catalogue.AddArchive(9, "AGAIN.DAT"); },        // number taken
        [&] { catalogue.AddFile(2, "file", {}); },            // undeclared archive
        [&] { catalogue.AddFile(9, std::string(34, 'x'), {}); },
    };
    // Entry i belongs to call i above, so the two arrays must keep the same order and length.
    const std::pair<std::string, std::string> reports[] = {
        {"TEN.DAT", "archive number above 9"},
        {"NODOT", "archive index name has no base before a '.'"},
        {".DAT", "archive index name has no base before a '.'"},
        {"AGAIN.DAT", "archive number declared twice"},
        {"file", "file added to an undeclared archive"},
        {std::string(34, 'x'), "name longer than the 33 bytes of its field"},
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        try {
            refused[i]();
            ADD_FAILURE() << "case " << i << " was accepted";
        } catch (const CheckedError& error) {
            EXPECT_EQ(error.File(), reports[i].first);
            EXPECT_EQ(error.Reason(), reports[i].second);
        }
    }
    // A refused call must leave nothing behind: LAST.DAT is still the one archive, and the failed
    // AddFile calls made no slot.
    EXPECT_EQ(catalogue.Archives().size(), 1u);
    EXPECT_TRUE(catalogue.Slots().empty());
}

}  // namespace
}  // namespace tharn

namespace tharn {
namespace {

TEST(SetEntryPlaceTest, ChangesOnlyFileOfsAndFileSize) {
    HagCatalogue catalogue;
    catalogue.AddArchive(0, "A.DAT");
    // An EntryOfs other than 0 in the slot next to the changed one helps to show a write that
    // lands in the wrong place.
    catalogue.AddFile(0, "one", {1, 2, 3}, 0x11223344);
    catalogue.AddFile(0, "two", {4, 5});
    std::vector<std::uint8_t> bytes = catalogue.HashFileBytes();
    const std::vector<std::uint8_t> before = bytes;
    SetEntryPlace(bytes, 1, 0x01020304, -2);
    // The loop below indexes both vectors by the size of the first, so they must be equally long.
    ASSERT_EQ(bytes.size(), before.size());
    // 4 bytes of entry count, 47 for slot 0 and 35 for the name, Sct and Used of slot 1 lead to
    // offset 86. FileOfs and FileSize take the 8 bytes from there, and EntryOfs at 94 must stay as
    // it was.
    const std::size_t at = 4 + 47 + 35;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (i < at || i >= at + 8) {
            EXPECT_EQ(bytes[i], before[i]) << i;
        }
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 8),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
    // Slots count from 0, so 2 is the first number past the two in the file.
    EXPECT_THROW(SetEntryPlace(bytes, 2, 0, 0), CheckedError);
}

}  // namespace
}  // namespace tharn
