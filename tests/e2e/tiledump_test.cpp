// SPDX-License-Identifier: MIT
// tiledump run as a program in a temporary directory: its lines, its exit
// status and every byte of the BMP files it leaves behind.
#include <gtest/gtest.h>


#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TTDimensions;
using test::TTFile;

// 6-bit components with a few out-of-range values (64 and up lose their top
// bits when scaled) and a reserved byte that must come through unchanged.
TPalette SixBitPalette() {
    TPalette palette{};
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        palette[4 * entry + 0] = static_cast<std::uint8_t>(entry % 64);         // blue
        palette[4 * entry + 1] = static_cast<std::uint8_t>((entry * 5) % 70);   // green
        palette[4 * entry + 2] = static_cast<std::uint8_t>(63 - entry % 64);    // red
        palette[4 * entry + 3] = static_cast<std::uint8_t>(255 - entry);        // reserved
    }
    return palette;
}

TPalette Scaled(TPalette palette) {
    for (int entry = 0; entry < kPaletteEntries; ++entry)
        for (int component = 0; component < 3; ++component)
            palette[4 * entry + component] = static_cast<std::uint8_t>(palette[4 * entry + component] << 2);
    return palette;
}

// A TT picture as the test knows it: its file and the pixels it shows.
struct Picture {
    TTDimensions dimensions;
    Bytes file;
    Bytes pixels;
};

// Tile records of pseudo-random bytes, and the picture worked out pixel by
// pixel: the tile's record offset is row * d + column, d being the tile's
// visible width (packed at the right edge).
Picture MakePicture(const TTDimensions& d, std::uint32_t seed, std::size_t extra_bytes = 0) {
    std::size_t record = static_cast<std::size_t>(d.tile_width) * d.tile_height;
    Bytes tiles(record * d.tiles_across * d.tiles_down + extra_bytes);
    for (std::uint8_t& byte : tiles) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    Picture picture{d, TTFile(d, tiles, SixBitPalette()), Bytes(static_cast<std::size_t>(d.width) * d.height, 0)};
    if (d.tiles_across <= 0 || d.tiles_down <= 0) return picture;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            int i = x / d.tile_width, j = y / d.tile_height;
            if (i >= d.tiles_across || j >= d.tiles_down) continue;
            int visible = (i + 1) * d.tile_width > d.width ? d.width % d.tile_width : d.tile_width;
            std::size_t offset = static_cast<std::size_t>(y % d.tile_height) * visible + x % d.tile_width;
            picture.pixels[static_cast<std::size_t>(y) * d.width + x] =
                tiles[(static_cast<std::size_t>(j) * d.tiles_across + i) * record + offset];
        }
    return picture;
}

std::string ConvertingLine(const std::string& path, const TTDimensions& d) {
    return "Converting " + path + " (" + std::to_string(d.width) + "x" + std::to_string(d.height) + ") ...\n";
}

void ExpectBmpOf(const fs::path& bmp, const Picture& picture) {
    const TTDimensions& d = picture.dimensions;
    ASSERT_TRUE(fs::exists(bmp)) << bmp;
    EXPECT_EQ(test::ReadFileBytes(bmp), test::ReferenceBmp(d.width, d.height, Scaled(SixBitPalette()), picture.pixels));
    if (d.width > 0 && d.height > 0)
        test::ExpectQtDecodes(bmp, d.width, d.height, Scaled(SixBitPalette()), picture.pixels);
}

TEST(TiledumpTest, ConvertsEveryMatchInNameOrderWithPackedEdgeTiles) {
    test::TempDir dir;
    // 650 x 470 in 64 x 64 tiles: the last column is cut to 10 pixels and
    // stored packed, the last row to 22 rows; bytes follow the last tile.
    Picture room = MakePicture({650, 470, 11, 8, 64, 64}, 1, 100);
    // 5 x 3 in 2 x 2 tiles, cut at both edges.
    Picture small = MakePicture({5, 3, 3, 2, 2, 2}, 2);
    // No tiles at all: a black picture.
    Picture empty = MakePicture({3, 2, 0, 0, 0, 0}, 3);
    test::WriteFileBytes(dir / "b.tt", small.file);
    test::WriteFileBytes(dir / "A.TT", room.file);
    test::WriteFileBytes(dir / "c.Tt", empty.file);
    test::WriteFileText(dir / "notes.txt", "not a picture");
    fs::create_directory(dir / "d.tt");

    auto result = test::RunProgram("tiledump", {"*.tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ConvertingLine("A.TT", room.dimensions) + ConvertingLine("b.tt", small.dimensions) +
                              ConvertingLine("c.Tt", empty.dimensions));
    EXPECT_EQ(test::ListTree(dir.Path()),
              (std::vector<std::string>{"A.TT", "A.bmp", "b.bmp", "b.tt", "c.Tt", "c.bmp", "d.tt/", "notes.txt"}));
    ExpectBmpOf(dir / "A.bmp", room);
    ExpectBmpOf(dir / "b.bmp", small);
    ExpectBmpOf(dir / "c.bmp", empty);
}

TEST(TiledumpTest, FilesThatAreNoTTFilesAreReportedAndTheRunGoesOn) {
    test::TempDir dir;
    Picture good = MakePicture({4, 2, 2, 1, 2, 2}, 4);
    Bytes reversed = good.file;
    std::copy_n(Bytes{0x54, 0x54, 0x20, 0x20}.begin(), 4, reversed.begin());
    test::WriteFileBytes(dir / "1.tt", good.file);
    test::WriteFileBytes(dir / "2.tt", Bytes(good.file.begin(), good.file.begin() + 1055));
    test::WriteFileBytes(dir / "3.tt", reversed);
    test::WriteFileBytes(dir / "4.tt", TTFile({65533, 1, 0, 0, 0, 0}));
    test::WriteFileBytes(dir / "5.tt", TTFile({4, 4, 1, 1, 0, 4}));
    // A tiny file whose header asks for a 4 GiB picture with no tiles.
    test::WriteFileBytes(dir / "6.tt", TTFile({65532, 65535, 0, 0, 0, 0}));
    test::WriteFileBytes(dir / "7.tt", good.file);

    auto result = test::RunProgram("tiledump", {"?.TT"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ConvertingLine("1.tt", good.dimensions) +  //
                              "2.tt is not a valid TT file.\n"
                              "3.tt is not a valid TT file.\n"
                              "4.tt is not a valid TT file.\n"
                              "5.tt is not a valid TT file.\n"
                              "6.tt is not a valid TT file.\n" +
                              ConvertingLine("7.tt", good.dimensions));
    ExpectBmpOf(dir / "1.bmp", good);
    ExpectBmpOf(dir / "7.bmp", good);
    for (const char* name : {"2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

TEST(TiledumpTest, ATruncatedFileEndsTheRunAfterItsConvertingLine) {
    test::TempDir dir;
    Picture good = MakePicture({6, 4, 3, 2, 2, 2}, 5);
    test::WriteFileBytes(dir / "a.tt", good.file);
    test::WriteFileBytes(dir / "b.tt", Bytes(good.file.begin(), good.file.end() - 1));
    test::WriteFileBytes(dir / "c.tt", good.file);

    auto result = test::RunProgram("tiledump", {dir.Path().string() + "/*.tt"}, "/");
    std::string prefix = dir.Path().string() + "/";
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, ConvertingLine(prefix + "a.tt", good.dimensions) +
                              ConvertingLine(prefix + "b.tt", good.dimensions));
    EXPECT_EQ(result.err, "tiledump: " + prefix + "b.tt: unexpected end of file\n");
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"a.bmp", "a.tt", "b.tt", "c.tt"}));
    ExpectBmpOf(dir / "a.bmp", good);
}

TEST(TiledumpTest, AnOutputThatCannotBeCreatedEndsTheRun) {
    test::TempDir dir;
    Picture good = MakePicture({2, 2, 1, 1, 2, 2}, 6);
    test::WriteFileBytes(dir / "a.tt", good.file);
    test::WriteFileBytes(dir / "b.tt", good.file);
    fs::create_directory(dir / "a.bmp");  // not even root can replace it with a file

    auto result = test::RunProgram("tiledump", {"*.tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, ConvertingLine("a.tt", good.dimensions));
    EXPECT_EQ(result.err,
              "tiledump: " + (fs::canonical(dir.Path()) / "a.bmp").string() + ": cannot create file: is a directory\n");
    EXPECT_FALSE(fs::exists(dir / "b.bmp"));
}

struct ArgumentCase {
    std::vector<std::string> arguments;
    std::string out;
};

TEST(TiledumpTest, ArgumentsWithoutAnyMatchOrOfTheWrongCount) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    test::WriteFileBytes(dir / "sub" / "pic.tt", MakePicture({2, 2, 1, 1, 2, 2}, 7).file);
    const ArgumentCase cases[] = {
        {{}, "Incorrect number of parameters.\n"},
        {{"sub/pic.tt", "sub/pic.tt"}, "Incorrect number of parameters.\n"},
        {{"*.tt"}, "*.tt not found\n"},
        {{"sub"}, "sub not found\n"},                // a directory is no match
        {{"SUB/pic.tt"}, "SUB/pic.tt not found\n"},  // the directory part is used as it stands
        {{"sub/"}, "sub/ not found\n"},
    };
    for (const ArgumentCase& c : cases) {
        // Windows finds a folder regardless of letter case itself.
        if (test::kTestsRunOnWindows && c.arguments == std::vector<std::string>{"SUB/pic.tt"}) continue;
        auto result = test::RunProgram("tiledump", c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"sub/", "sub/pic.tt"}));
}

TEST(TiledumpTest, AFileWithoutReadPermissionIsNotAccessible) {
    THARN_POSIX_ONLY("permission bits that keep a reader out");
    if (test::RunsAsRoot()) GTEST_SKIP() << "permissions do not keep root out";
    test::TempDir dir;
    Picture good = MakePicture({2, 2, 1, 1, 2, 2}, 8);
    test::WriteFileBytes(dir / "a.tt", good.file);
    test::WriteFileBytes(dir / "b.tt", good.file);
    fs::permissions(dir / "a.tt", fs::perms::none);
    auto result = test::RunProgram("tiledump", {"*.tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "a.tt not accessible\n" + ConvertingLine("b.tt", good.dimensions));
    ExpectBmpOf(dir / "b.bmp", good);
}

struct NameCase {
    std::string file;      // created below the temporary directory
    std::string argument;  // given from the temporary directory
    std::string shown;     // the path in the "Converting" line
    std::string output;    // the BMP file, below the temporary directory
};

class TiledumpNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(TiledumpNameTest, TheOutputIsTheFullPathWithoutItsLastExtension) {
    const NameCase& c = GetParam();
    if (std::string_view(c.file).back() == '.') {
        THARN_POSIX_ONLY("Windows drops a dot at the end of a name");
    }
    test::TempDir dir;
    fs::create_directories((dir / c.file).parent_path());
    Picture picture = MakePicture({3, 1, 2, 1, 2, 1}, 9);
    test::WriteFileBytes(dir / c.file, picture.file);
    auto result = test::RunProgram("tiledump", {c.argument}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, ConvertingLine(c.shown, picture.dimensions));
    ExpectBmpOf(dir / c.output, picture);
}

INSTANTIATE_TEST_SUITE_P(Names, TiledumpNameTest,
                         testing::Values(NameCase{"sub/pic.tt", "sub/pic.tt", "sub/pic.tt", "sub/pic.bmp"},
                                         NameCase{"sub/PIC.TT", "sub/p*", "sub/PIC.TT", "sub/PIC.bmp"},
                                         NameCase{"old.set/pic", "old.set/pic", "old.set/pic", "old.set/pic.bmp"},
                                         NameCase{"x/a.b.c", "x/a.b.c", "x/a.b.c", "x/a.b.bmp"},
                                         NameCase{"x/pic.", "x/pic.", "x/pic.", "x/pic.bmp"},
                                         NameCase{"x/.tt", "x/.tt", "x/.tt", "x/.bmp"},
                                         NameCase{"a/b/pic.tt", "a/./b/../b/*.tt", "a/./b/../b/pic.tt",
                                                  "a/b/pic.bmp"}));

}  // namespace
}  // namespace tharn
