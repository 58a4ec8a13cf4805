// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "render/TTFixture.h"
#include "render/TTLoader.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// Compares the sizes before any pixel, so a raster of the wrong size ends the check before Pixel
// is called with coordinates it may not have. A failed ASSERT returns from this helper only: the
// calling test is marked failed but goes on with its next line.
void ExpectPicture(const Raster& bitmap, const test::TTPicture& picture) {
    ASSERT_EQ(bitmap.Width(), picture.width);
    ASSERT_EQ(bitmap.Height(), picture.height);
    for (std::int32_t y = 0; y < picture.height; ++y)
        for (std::int32_t x = 0; x < picture.width; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), picture.ColorAt(x, y)) << x << "," << y;
}

// The sizes give 3 x 3 tiles with both edges cut: 10 % 4 leaves 2 columns and 7 % 3 leaves 1 row.
// A loader that stepped through a right-edge tile by the full tile width of 4 would pick up wrong
// pixels from its second row on.
TEST(TTLoaderTest, PaintsEveryPixelInTheTrueColourOfItsEntry) {
    test::TempDir dir;
    // 10 x 7 in tiles of 4 x 3: the right-edge tiles hold 2 packed columns,
    // the bottom ones 1 row.
    test::TTPicture picture = test::PatternPicture(10, 7, 4, 3);
    picture.palette[4 * 9 + 0] = 63;  // entry 9 stored as (63, 32, 0, 5)
    picture.palette[4 * 9 + 1] = 32;
    picture.palette[4 * 9 + 2] = 0;
    picture.palette[4 * 9 + 3] = 5;
    picture.pixels[0] = 9;
    test::WriteFileBytes(dir / "room.tt", test::EncodeTT(picture));
    // Starts with another size and colour, so the load has to replace both to pass.
    Raster bitmap(3, 3, 0x123456);
    ASSERT_EQ(LoadTT((dir / "room.tt").string(), bitmap), 0);
    ExpectPicture(bitmap, picture);
    // ExpectPicture takes its colours from the fixture's own ColorAt. This literal checks the
    // shift and the byte order without it: 63 << 2 is 0xFC in the low byte, 32 << 2 is 0x80 in the
    // middle one, and the entry's fourth byte, 5, must not show.
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x0080FCu);  // red 0, green 128, blue 252
}

TEST(TTLoaderTest, BytesAfterTheLastTileChangeNothing) {
    test::TempDir dir;
    const test::TTPicture picture = test::PatternPicture(8, 4, 4, 4);
    Bytes bytes = test::EncodeTT(picture);
    bytes.insert(bytes.end(), 100, 0x77);
    test::WriteFileBytes(dir / "room.tt", bytes);
    Raster bitmap;
    ASSERT_EQ(LoadTT((dir / "room.tt").string(), bitmap), 0);
    ExpectPicture(bitmap, picture);
}

// A TT file of any size, made of its header and then zero bytes, that
// counts how many bytes are read from it: a loader that refuses from the
// header reads nothing of the promised tiles.
class CountingTTInput final : public Input {
public:
    CountingTTInput(const Bytes& header, std::uint64_t size) : Input("big.tt"), header_(header), size_(size) {}
    std::uint64_t bytes_read = 0;

protected:
    // Serves the header's bytes first and zeros from there up to size_, so a file of many
    // megabytes needs no memory of its own. The count is clamped in 64 bits before it is narrowed
    // to size_t, and 0 is returned at or past the end. bytes_read grows by what was delivered, not
    // by the capacity asked for.
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override {
        if (offset >= size_) return 0;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size_ - offset));
        for (std::size_t i = 0; i < count; ++i)
            destination[i] = offset + i < header_.size() ? header_[static_cast<std::size_t>(offset + i)] : 0;
        bytes_read += count;
        return count;
    }
    std::uint64_t DeviceSize() override { return size_; }

private:
    Bytes header_;
    std::uint64_t size_;
};

TEST(TTLoaderTest, APictureBeyondTheRasterLimitsIsRefusedFromItsHeader) {
    struct SizeCase {
        std::int32_t width, height;
        bool loads;
    };
    // 8192 x 8192 pixels in all, at most 16384 on a side.
    const SizeCase cases[] = {
        {65532, 21847, false}, {16385, 1, false}, {1, 16385, false}, {8193, 8192, false},
        {16384, 4096, true},   {8192, 8192, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        test::TTPicture header_only;
        header_only.width = c.width;
        header_only.height = c.height;
        // With a single tile promised and missing_tiles at 1, EncodeTT writes no tile record and
        // so never indexes the empty pixels vector.
        header_only.tile_width = c.width;  // one tile holds the whole picture
        header_only.tile_height = c.height;
        Bytes header = test::EncodeTT(header_only, /*missing_tiles=*/1);  // the header alone
        // The input claims the full length its header calls for, so the refusal can't be put down
        // to a file that is too short. The factors are widened first to keep the product in 64
        // bits.
        const std::uint64_t size = header.size() + std::uint64_t(c.width) * std::uint64_t(c.height);
        // The two functions must agree: the reason is empty exactly when the size fits.
        EXPECT_EQ(BackgroundSizeFits(c.width, c.height), c.loads);
        EXPECT_EQ(BackgroundSizeReason(c.width, c.height).empty(), c.loads);
        if (c.loads) continue;  // a picture that fits is read and drawn as any other
        CountingTTInput input(header, size);
        Raster bitmap(3, 3, 0x123456);
        EXPECT_EQ(LoadTT(input, bitmap), TT_E_READ);
        EXPECT_LE(input.bytes_read, 64u * 1024u);  // the header and one buffer at most
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.Pixel(0, 0), 0x123456u);
    }
}

struct FailureCase {
    const char* what;
    std::int32_t code;
    Bytes (*file)();  // null: no file at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.what; }

class TTLoaderFailureTest : public testing::TestWithParam<FailureCase> {};

// A good picture is loaded first and the bad file is then loaded into the same raster, which must
// still hold the old size and pixels. With a null file function nothing is written, so bad.tt does
// not exist in the fresh folder.
TEST_P(TTLoaderFailureTest, LeavesThePreviousPictureUntouched) {
    const FailureCase& failure = GetParam();
    test::TempDir dir;
    const test::TTPicture previous = test::PatternPicture(5, 4, 2, 2);
    test::WriteFileBytes(dir / "previous.tt", test::EncodeTT(previous));
    Raster bitmap;
    ASSERT_EQ(LoadTT((dir / "previous.tt").string(), bitmap), 0);
    if (failure.file != nullptr) test::WriteFileBytes(dir / "bad.tt", failure.file());
    EXPECT_EQ(LoadTT((dir / "bad.tt").string(), bitmap), failure.code) << failure.what;
    ExpectPicture(bitmap, previous);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TTLoaderFailureTest,
    testing::Values(FailureCase{"missing file", TT_E_OPEN, nullptr},
                    FailureCase{"1055 bytes", TT_E_FORMAT,
                                [] {
                                    // A picture of 0 x 0 has no tiles, which leaves the 32 header
                                    // bytes and the 1024 of the palette: 1056 in all, one more
                                    // than the case needs.
                                    Bytes bytes = test::EncodeTT(test::PatternPicture(0, 0, 1, 1));
                                    bytes.pop_back();
                                    return bytes;
                                }},
                    FailureCase{"magic the wrong way round", TT_E_FORMAT,
                                [] {
                                    Bytes bytes = test::EncodeTT(test::PatternPicture(4, 4, 2, 2));
                                    bytes[0] = bytes[1] = 0x54;
                                    bytes[2] = bytes[3] = 0x20;
                                    return bytes;
                                }},
                    FailureCase{"last tile missing", TT_E_READ,
                                [] { return test::EncodeTT(test::PatternPicture(9, 9, 4, 4), 1); }},
                    FailureCase{"last tile cut short", TT_E_READ,
                                [] {
                                    Bytes bytes = test::EncodeTT(test::PatternPicture(9, 9, 4, 4));
                                    // The last of the 9 tiles shows a single pixel, its first
                                    // byte, so the byte removed here is only filler. The load must
                                    // fail all the same, because a tile record has to be there in
                                    // full.
                                    bytes.pop_back();
                                    return bytes;
                                }}));

TEST(TTLoaderTest, DirectoriesDoNotOpen) {
    test::TempDir dir;
    Raster bitmap(2, 2);
    EXPECT_EQ(LoadTT(dir.Path().string(), bitmap), TT_E_OPEN);
    EXPECT_EQ(bitmap.Width(), 2);
}

// The viewer and tiledump read the same file to the same colours.
TEST(TTLoaderTest, ColoursEqualThoseOfTiledumpsBMP) {
    test::TempDir dir;
    const test::TTPicture picture = test::PatternPicture(13, 6, 5, 4);
    test::WriteFileBytes(dir / "ROOM.TT", test::EncodeTT(picture));
    // The program runs inside the temporary folder and is given a bare file name; its ROOM.bmp is
    // then read from that same folder.
    const test::RunResult run = test::RunProgram("tiledump", {"ROOM.TT"}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
    const test::DecodedBmp dumped = test::DecodeBmpWithQt(dir / "ROOM.bmp");
    ASSERT_TRUE(dumped.ok);
    Raster bitmap;
    ASSERT_EQ(LoadTT((dir / "ROOM.TT").string(), bitmap), 0);
    ASSERT_EQ(dumped.width, bitmap.Width());
    ASSERT_EQ(dumped.height, bitmap.Height());
    // The two decoders are compared with each other, not with the fixture. The mask drops the top
    // byte of Qt's value, which is no part of the 24-bit colour.
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(dumped.rgb[static_cast<std::size_t>(y * bitmap.Width() + x)] & 0xFFFFFFu, bitmap.Pixel(x, y));
}

// An archive of three entries whose middle one is the picture.
Bytes ArchiveAround(const Bytes& file) {
    // The first part is 1000 bytes long, so the picture starts at offset 1000, which the tests
    // below rely on when they cut their slices.
    Bytes archive;
    for (const Bytes& part : {Bytes(1000, 0x20), file, Bytes(500, 0x77)})  // spaces: "  TT" could begin there
        archive.insert(archive.end(), part.begin(), part.end());
    return archive;
}

TEST(TTLoaderTest, AnInputOfAnyKindLoadsAsTheFileDoes) {
    const test::TTPicture picture = test::PatternPicture(10, 7, 4, 3);
    const Bytes file = test::EncodeTT(picture);
    MemoryInput memory("room.tt", file);
    Raster from_memory(1, 1);
    ASSERT_EQ(LoadTT(memory, from_memory), 0);
    ExpectPicture(from_memory, picture);

    MemoryInput archive("ROOMS.HAG", ArchiveAround(file));
    // The slice covers the picture alone, so its offset 0 is the archive's 1000 and the loader
    // must read relative to the slice.
    SliceInput entry(archive, 1000, file.size());
    Raster from_entry;
    ASSERT_EQ(LoadTT(entry, from_entry), 0);
    ExpectPicture(from_entry, picture);
}

TEST(TTLoaderTest, AnInputGivesTheCodesOfTheFileButTheOpensOwn) {
    const test::TTPicture previous = test::PatternPicture(5, 4, 2, 2);
    const Bytes file = test::EncodeTT(test::PatternPicture(9, 9, 4, 4));
    MemoryInput archive("ROOMS.HAG", ArchiveAround(file));
    struct Case {
        const char* what;
        std::uint64_t offset, size;
        std::int32_t code;
    };
    // The file is 1200 bytes: 1056 before the tiles and 9 tiles of 16. Starting at 999 puts one
    // more space in front, so the first four bytes are 20 20 20 54 and not the magic. Starting at
    // 1500 lands in the palette, on entry 117's blue byte, 53, which is no magic either. Only the
    // entry of 1199 bytes has a whole header, so it alone fails later, while its tiles are read.
    const Case cases[] = {
        {"an entry of 1055 bytes", 1000, 1055, TT_E_FORMAT},
        {"an entry that starts too early", 999, file.size(), TT_E_FORMAT},
        {"an entry without its last byte", 1000, file.size() - 1, TT_E_READ},
        {"an entry cut by the end of the archive", 1000 + 500, file.size(), TT_E_FORMAT},
    };
    for (const Case& c : cases) {
        // The previous picture is loaded anew for each case, so damage done by one failure can't
        // show up in the next.
        MemoryInput previous_file("previous.tt", test::EncodeTT(previous));
        Raster bitmap;
        ASSERT_EQ(LoadTT(previous_file, bitmap), 0);
        SliceInput entry(archive, c.offset, c.size);
        EXPECT_EQ(LoadTT(entry, bitmap), c.code) << c.what;
        ExpectPicture(bitmap, previous);
    }
}

}  // namespace
}  // namespace tharn
