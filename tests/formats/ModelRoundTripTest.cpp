// SPDX-License-Identifier: MIT
// Every file a model reader accepts, written back unchanged, is the same
// file byte for byte: the samples, the kept fixtures, seeded files of every
// layout the readers take, and cut and damaged copies of them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "e2e/spritedump_fixture.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "formats/WriterResults.h"
#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using spritedump_test::FrameBytes;
using spritedump_test::SSFile;
using test::Bytes;
using test::Written;

// What one model reader and its writer make of a file: whether the reader
// accepted it, and the bytes written back when it did.
struct Trip {
    bool accepted = false;
    Bytes written;
};

Trip TTTrip(const Bytes& file) {
    MemoryInput input("t.tt", file);
    TTImage image;
    if (ReadTTImage(input, image) != HeaderVerdict::kValid) return {};
    return {true, Written(EncodeTT(image))};
}

Trip CODTrip(const Bytes& file) {
    MemoryInput input("t.cod", file);
    CODImage image;
    if (ReadCODImage(input, image) != HeaderVerdict::kValid) return {};
    return {true, Written(EncodeCOD(image))};
}

Trip SSTrip(const Bytes& file) {
    MemoryInput input("t.ss", file);
    SSSpriteFile model;
    if (ReadSSFile(input, model) != HeaderVerdict::kValid) return {};
    return {true, Written(EncodeSS(model))};
}

// The reader of a file by its extension; checked failures of the reader
// count as not accepted.
using TripFunction = std::function<Trip(const Bytes&)>;

Trip TripOf(const TripFunction& trip, const Bytes& file) {
    try {
        return trip(file);
    } catch (const CheckedError&) {
        return {};
    }
}

TripFunction TripFor(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".tt") return TTTrip;
    if (extension == ".cod") return CODTrip;
    if (extension == ".ss") return SSTrip;
    return nullptr;
}

std::vector<fs::path> PictureFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"samples", "tests/data/hostile"})
        for (const auto& entry : fs::directory_iterator(fs::path(THARN_SOURCE_DIR) / folder))
            if (TripFor(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ModelRoundTripTest, SamplesAndFixturesComeBackByteForByte) {
    const std::vector<fs::path> files = PictureFiles();
    ASSERT_EQ(files.size(), 7u);  // hall.tt, tower.tt, hallwalk.cod, walker.ss and a fixture of each
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const Bytes bytes = test::ReadFileBytes(file);
        const Trip trip = TripFor(file)(bytes);
        ASSERT_TRUE(trip.accepted);
        EXPECT_TRUE(trip.written == bytes);
    }
}

// Cut and damaged copies, as the hostile-file sweep makes them: every one
// that a reader still accepts comes back as it was.
TEST(ModelRoundTripTest, CutAndDamagedCopiesThatAreStillReadComeBackByteForByte) {
    for (const fs::path& file : PictureFiles()) {
        SCOPED_TRACE(file.string());
        const Bytes original = test::ReadFileBytes(file);
        const TripFunction trip = TripFor(file);
        std::mt19937 random(static_cast<std::uint32_t>(original.size()));
        int accepted = 0;
        auto check = [&](const Bytes& variant, const std::string& what) {
            const Trip result = TripOf(trip, variant);
            if (!result.accepted) return;
            ++accepted;
            ASSERT_TRUE(result.written == variant) << what;
        };
        for (std::size_t length = 0; length <= original.size(); length += 1 + length / 64)
            check(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length)),
                  "cut to " + std::to_string(length));
        for (int round = 0; round < 400; ++round) {
            Bytes variant = original;
            for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change) {
                const std::size_t span = random() % 2 == 0 ? std::min<std::size_t>(96, variant.size()) : variant.size();
                variant[random() % span] = static_cast<std::uint8_t>(random());
            }
            check(variant, "changed in round " + std::to_string(round));
        }
        EXPECT_GT(accepted, 50);
    }
}

// Random tile bytes everywhere, so that the unused bytes of cut tiles, of
// tiles outside the picture and behind the tiles are all telling.
Bytes RandomTTFile(std::mt19937& random) {
    auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    test::TTDimensions d{};
    d.width = between(0, 70);
    d.height = between(0, 70);
    d.tile_width = between(1, 24);
    d.tile_height = between(1, 24);
    // Grids that fall short of the picture, cover it, or reach beyond it.
    d.tiles_across = (d.width + d.tile_width - 1) / d.tile_width + between(-1, 2);
    d.tiles_down = (d.height + d.tile_height - 1) / d.tile_height + between(-1, 2);
    if (between(0, 9) == 0) d.tiles_across = -between(0, 3);
    const std::size_t tiles = static_cast<std::size_t>(std::max(d.tiles_across, 0)) *
                              static_cast<std::size_t>(std::max(d.tiles_down, 0)) *
                              static_cast<std::size_t>(d.tile_width * d.tile_height);
    Bytes data(tiles + static_cast<std::size_t>(between(0, 30)));
    for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(random());
    TPalette palette;
    for (std::uint8_t& byte : palette) byte = static_cast<std::uint8_t>(random());  // 8-bit values too
    Bytes file = test::TTFile(d, data, palette);
    for (int k = 4; k < 8; ++k) file[k] = static_cast<std::uint8_t>(random());
    return file;
}

TEST(ModelRoundTripTest, SeededTTFilesWithCutTilesAndBytesBehindThem) {
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
        const Bytes file = RandomTTFile(random);
        SCOPED_TRACE(round);
        MemoryInput input("t.tt", file);
        TTImage image;
        ASSERT_EQ(ReadTTImage(input, image), HeaderVerdict::kValid);
        EXPECT_TRUE(Written(EncodeTT(image)) == file);
        // The model's pixels are the picture both described readers assemble.
        MemoryInput again("t.tt", file);
        TTTHeader header;
        ASSERT_TRUE(CheckTTHeader(again, header));
        EXPECT_EQ(image.Pixels, AssembleTiles(again, header));
        EXPECT_EQ(image.TileLeftovers.size(), TileLeftoverBytes(header));
    }
}

TEST(ModelRoundTripTest, SeededCODFiles) {
    std::mt19937 random(37);
    for (int round = 0; round < 100; ++round) {
        const std::uint16_t width = static_cast<std::uint16_t>(random() % 90);
        const std::uint16_t height = static_cast<std::uint16_t>(random() % 90);
        Bytes file = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                      static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8)};
        for (int i = 0; i < width * height; ++i) file.push_back(static_cast<std::uint8_t>(random()));
        const Trip trip = CODTrip(file);
        ASSERT_TRUE(trip.accepted);
        EXPECT_TRUE(trip.written == file) << round;
    }
}

// Sprite blocks of the layouts the SS reader accepts beside the plain one.
// Each returns the block's bytes; frames 1 x 1 of value v are packed "01 v".
spritedump_test::Frame Pixel(std::uint8_t value) { return {1, 1, {0x01, value}}; }

std::vector<std::pair<std::string, Bytes>> OddSpriteBlocks() {
    const Bytes empty = FrameBytes({0, 0, {}});
    Bytes area;
    std::vector<std::pair<std::string, Bytes>> blocks;
    auto add = [&](const std::string& name, const SSFile& file) {
        blocks.emplace_back(name, Bytes(file.bytes().begin() + 8, file.bytes().end()));
    };
    add("Plain", SSFile().Sprites({Pixel(1), {2, 2, {0x00, 0x04, 1, 2, 3, 4}}, {0, 5, {}}, Pixel(2)}));
    add("NoFrames", SSFile().Sprites({}));
    add("NoFramesAndAWrongSize", SSFile().SpriteBlock(0, {}, {}, 4));
    // Offsets 0 and 0: frame 0 is its header alone; frame 1 follows it.
    area = FrameBytes({2, 1, {}});
    spritedump_test::Append(area, FrameBytes({2, 2, {0x04, 0x07}}));
    add("HeaderAloneThenTheRest", SSFile().SpriteBlock(2, {0, 0}, area));
    // A decreasing entry is moved behind the header of the frame before it.
    area = FrameBytes({9, 9, {}});
    spritedump_test::Append(area, FrameBytes({1, 1, {}}));
    spritedump_test::Append(area, FrameBytes({2, 1, {0x02, 0x06}}));
    add("DecreasingEntry", SSFile().SpriteBlock(2, {60, 0}, area));
    // An empty frame owns packed bytes nobody reads.
    area = empty;
    area.insert(area.end(), 13, 0xAB);
    spritedump_test::Append(area, FrameBytes(Pixel(3)));
    add("UnreadBytesOfAnEmptyFrame", SSFile().SpriteBlock(2, {0, 73}, area));
    // Entries 30 apart: the headers overlap, which an empty frame allows.
    area = Bytes(30, 0);
    spritedump_test::Append(area, FrameBytes(Pixel(4)));
    add("OverlappingHeaders", SSFile().SpriteBlock(2, {0, 30}, area));
    // Bytes in front of the first frame.
    area = Bytes(7, 0x5A);
    spritedump_test::Append(area, FrameBytes(Pixel(5)));
    add("GapBeforeTheFirstFrame", SSFile().SpriteBlock(1, {7}, area));
    // A block size that ends the last frame early: its packed data is cut,
    // and the walk goes on where the reading ended, inside the frame's bytes.
    area = FrameBytes({3, 1, {0x00, 0x03, 7, 8, 9}});
    add("SizeCuttingTheLastFrame", SSFile().SpriteBlock(1, {0}, area, 56 + 4 + 60 + 2).Raw({}));
    // Frame 0's header is the block's own header and table (offset -60 for
    // N = 1): it reads as an empty frame, and the walk goes on right behind
    // the table, at a block of its own inside the frame data area.
    add("FrameInsideItsOwnHeader", SSFile().SpriteBlock(1, {-60}, {'Q', 'Q', 'Q', 'Q', 8, 0, 0, 0}));
    return blocks;
}

TEST(ModelRoundTripTest, SpriteBlocksOfEveryLayoutTheReaderTakes) {
    for (const auto& [name, block] : OddSpriteBlocks()) {
        SCOPED_TRACE(name);
        // Alone, behind other blocks, and with more blocks behind it.
        SSFile file;
        file.Palette({{1, 2, 3, 4}}).Raw(block).Block("ZZZZ", 10, {1, 2}).Raw(block);
        const Trip trip = SSTrip(file.bytes());
        ASSERT_TRUE(trip.accepted);
        EXPECT_TRUE(trip.written == file.bytes());
    }
}

TEST(ModelRoundTripTest, BlocksOfEveryKindInAnyOrder) {
    SSFile file;
    file.Sprites({Pixel(9)})                                            // before any palette
        .Palette({{63, 0, 0, 1}, {64, 65, 255, 1}, {0, 0, 0, 0}}, 3)    // a repeated index, 8-bit values
        .Block("SS4M", 12, {1, 2, 3, 4})
        .Block(std::string_view("AB\0D", 4), 8, {})
        .Block("LAP ", 0, {0, 0, 0, 0})                                 // a palette block of size 0
        .Sprites({Pixel(1), {0, 0, {}}})
        .Palette({})
        .Block("TAIL", 1000, {7, 7, 7});                                // reaches past the end of the file
    const Trip trip = SSTrip(file.bytes());
    ASSERT_TRUE(trip.accepted);
    EXPECT_TRUE(trip.written == file.bytes());
}

// A frame that points before its own block reads bytes of the block before;
// the block is given back as it was read while it stays where it was.
TEST(ModelRoundTripTest, AFrameThatReadsTheBlockBeforeIt) {
    SSFile file;
    file.Block("JUNK", 8 + 64, Bytes(64, 0));  // bytes 8 to 79
    // Frame 0 at byte 8 (the frame data area starts at 80 + 56 + 8): an
    // empty frame made of the JUNK block; frame 1 in the block's own area.
    file.SpriteBlock(2, {8 - 144, 0}, FrameBytes(Pixel(6)));
    MemoryInput input("t.ss", file.bytes());
    SSSpriteFile model;
    ASSERT_EQ(ReadSSFile(input, model), HeaderVerdict::kValid);
    ASSERT_EQ(model.Blocks.size(), 2u);
    EXPECT_TRUE(std::get<SSSpriteBlock>(model.Blocks[1]).ReadsOutside());
    EXPECT_TRUE(Written(EncodeSS(model)) == file.bytes());

    // Moved by a longer block in front, it is laid out on its own.
    auto& junk = std::get<SSUnknownBlock>(model.Blocks[0]);
    junk.Body.push_back(0);
    junk.Header.Size += 1;
    MemoryInput moved("moved.ss", Written(EncodeSS(model)));
    SSSpriteFile read_back;
    ASSERT_EQ(ReadSSFile(moved, read_back), HeaderVerdict::kValid);
    const SSSpriteBlock& laid_out = std::get<SSSpriteBlock>(read_back.Blocks[1]);
    EXPECT_FALSE(laid_out.ReadsOutside());
    ASSERT_EQ(laid_out.Frames().size(), 2u);
    EXPECT_EQ(laid_out.Frames()[0].Header.Width, 0);  // the empty frame the JUNK bytes made
    EXPECT_EQ(laid_out.Frames()[0].Header.Bytes0To15[0], 'J');
    EXPECT_EQ(laid_out.Frames()[1].Packed, (Bytes{0x01, 6}));
}

TEST(ModelRoundTripTest, AWalkThatGoesBackIsRefused) {
    // A sprite block whose one frame ends where the block begins: the walk
    // would read the same block forever.
    SSFile file;
    Bytes junk(184, 0);  // bytes 16 to 199 of the file
    junk[8] = 1;   // frame width 1 (the frame header is read at byte 8)
    junk[12] = 1;  // frame height 1
    junk[52] = 1;  // packed data from byte 68 to 199: a run of 1 pixel
    junk[53] = 5;
    file.Block("JUNK", 192, junk).SpriteBlock(1, {-252}, {}, 0);
    MemoryInput input("loop.ss", file.bytes());
    SSSpriteFile model;
    try {
        ReadSSFile(input, model);
        ADD_FAILURE() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_EQ(error.Reason(), "the sprite block at byte 200 sends the walk over the blocks back to byte 200");
    }
}

}  // namespace
}  // namespace tharn
