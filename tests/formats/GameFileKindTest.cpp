// SPDX-License-Identifier: MIT
#include "formats/GameFileKind.h"

#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// A TT header: the magic "  TT", Width and Height (little-endian) at 8 and
// 12, tiles of 8 x 8 at 24 and 28, zeros elsewhere up to the header's 1056
// bytes.
Bytes TTHeader(std::uint32_t width, std::uint32_t height, std::size_t size = 1056) {
    // A smaller size gives the front of the same header: at 100 bytes the magic, picture size and
    // tile size are still in place, so length alone sets it apart from a whole one.
    Bytes bytes(size, 0);
    const std::uint8_t magic[] = {0x20, 0x20, 0x54, 0x54};
    for (std::size_t i = 0; i < 4 && i < size; ++i) bytes[i] = magic[i];
    for (std::size_t i = 0; i < 4 && 8 + i < size; ++i) {
        // Lowest byte first: 70000 is 0x11170 and becomes 70 11 01 00.
        bytes[8 + i] = static_cast<std::uint8_t>(width >> (8 * i));
        bytes[12 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    if (size >= 32) bytes[24] = bytes[28] = 8;
    return bytes;
}

// For inputs that are plain text; a C string ends at its first zero byte, so binary cases are
// written as Bytes lists.
Bytes Text(const char* text) { return test::ToBytes(text); }

struct SniffCase {
    const char* what;
    Bytes bytes;
    GameFileKind kind;
};

// Most rows sit at the edge of a rule, next to a row that just misses it. COD has no magic, so its
// length must fit exactly: 3 x 2 needs 4 + 6 = 10 bytes, and 9 or 11 make it kOther. A width or
// height of 0 leaves the 4 header bytes alone, which is why 65535 x 0 still counts.
TEST(GameFileKindTest, ContentTellsTheKind) {
    const SniffCase cases[] = {
        {"TT magic and a whole header", TTHeader(0, 0), GameFileKind::kTT},
        {"TT beyond the limits is still TT", TTHeader(70000, 1), GameFileKind::kTT},
        {"TT magic, header cut short", TTHeader(0, 0, 100), GameFileKind::kOther},
        {"SS magic and its 8 bytes", Bytes{'S', 'S', '4', 'M', 1, 2, 3, 4}, GameFileKind::kSS},
        {"SS magic alone is too short", Text("SS4M"), GameFileKind::kOther},
        {"SS magic in the wrong case", Bytes{'s', 's', '4', 'm', 1, 2, 3, 4}, GameFileKind::kOther},
        // Width 3, height 2: 6 pixels after the 4 header bytes.
        {"COD of 3 x 2", Bytes{3, 0, 2, 0, 1, 2, 3, 4, 5, 6}, GameFileKind::kCOD},
        {"COD one byte too long", Bytes{3, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7}, GameFileKind::kOther},
        {"COD one byte short", Bytes{3, 0, 2, 0, 1, 2, 3, 4, 5}, GameFileKind::kOther},
        {"COD without pixels", Bytes{0, 0, 9, 0}, GameFileKind::kCOD},
        {"COD too wide is still COD", Bytes{0xFF, 0xFF, 0, 0}, GameFileKind::kCOD},
        {"scene", Text("scenefile v5_00\nscene hall\n"), GameFileKind::kScene},
        {"scene word in any case", Text("SceneFile"), GameFileKind::kScene},
        {"scene word cut short", Text("scenefil"), GameFileKind::kOther},
        {"other", Text("hello, this is no picture"), GameFileKind::kOther},
        {"three bytes", Bytes{0x20, 0x20, 0x54}, GameFileKind::kOther},
        {"empty", Bytes{}, GameFileKind::kOther},
    };
    for (const SniffCase& row : cases) {
        // A new input for each row, so no read position carries over from the row before.
        MemoryInput input(row.what, row.bytes);
        EXPECT_EQ(KindOfContent(input), row.kind) << row.what;
    }
}

// Real files beside the hand-made bytes above; tharn.has belongs to none of the four kinds and
// must not be taken for one.
TEST(GameFileKindTest, TheSamplesAreTheirKinds) {
    const std::pair<const char*, GameFileKind> samples[] = {
        {"hall.tt", GameFileKind::kTT},
        {"hallwalk.cod", GameFileKind::kCOD},
        {"walker.ss", GameFileKind::kSS},
        {"hall.def", GameFileKind::kScene},
        {"tharn.has", GameFileKind::kOther},
    };
    for (const auto& [name, kind] : samples) {
        // The path starts at the source folder, so the test does not depend on where it is run.
        MemoryInput input(name, test::ReadFileBytes(std::filesystem::path(THARN_SOURCE_DIR) / "samples" / name));
        EXPECT_EQ(KindOfContent(input), kind) << name;
    }
}

// The sniff reads from the start, wherever the input stands.
TEST(GameFileKindTest, ReadsFromTheStart) {
    MemoryInput input("cod", Bytes{3, 0, 2, 0, 1, 2, 3, 4, 5, 6});
    // Only 3 of the 10 bytes lie behind this position. A sniff that began here would have too few
    // for even the COD header and could not answer kCOD.
    input.Seek(7);
    EXPECT_EQ(KindOfContent(input), GameFileKind::kCOD);
}

}  // namespace
}  // namespace tharn
