// SPDX-License-Identifier: MIT
// The pixel-by-pixel merge of TT, COD and SS pictures: for each kind, two
// versions of a small picture made by its writer, merged over it.
#include "mod/PictureMerge.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/CODWriter.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Six by four gives 24 pixels a frame, so the coordinates in the cases run up to (5, 3), the last
// pixel at index 23.
constexpr std::int32_t kWidth = 6;
constexpr std::int32_t kHeight = 4;

// A picture as the tests change it: the pixels of each frame and the first
// palette entries' colours.
struct Drawing {
    // No height is kept: Written derives it from the first frame's size and the width, so all
    // frames must have the same size, a multiple of the width.
    std::vector<Bytes> frames;
    TPalette palette{};
    std::int32_t width = kWidth;
};

// The common ancestor of both versions. Only SS gets a second frame, as the other two kinds are
// written from one.
Drawing Base(GameFileKind kind) {
    Drawing drawing;
    const std::size_t frames = kind == GameFileKind::kSS ? 2 : 1;
    for (std::size_t f = 0; f < frames; ++f) {
        Bytes pixels(kWidth * kHeight);
        // Base pixels are 0 to 4, so the 7, 8 and 9 that the cases set are real changes at any
        // place. Adding f shifts the second frame by one: the first pixel is 0 in frame 0 and 1 in
        // frame 1.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i + f) % 5);
        drawing.frames.push_back(pixels);
    }
    // Four bytes an entry, the fourth 0 and the others below 60. Entry 3 covers bytes 12 to 15 and
    // holds 12, 13, 14, 0, so the 40 and 41 of the cases both differ from its first byte.
    for (std::size_t i = 0; i < drawing.palette.size(); ++i) drawing.palette[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : i % 60);
    return drawing;
}

Bytes Written(GameFileKind kind, const Drawing& drawing) {
    // 24 pixels at width 6 give height 4, and so do the 28 pixels of a widened frame at width 7.
    const std::int32_t height = static_cast<std::int32_t>(drawing.frames[0].size()) / drawing.width;
    // A result needs a value from the start; each branch below replaces this refusal, and a kind
    // that is neither COD nor TT is written as SS.
    Result<Bytes> bytes = Refusal{"no kind"};
    if (kind == GameFileKind::kCOD) {
        bytes = EncodeCOD(static_cast<std::uint32_t>(drawing.width), static_cast<std::uint32_t>(height), drawing.frames[0]);
    } else if (kind == GameFileKind::kTT) {
        bytes = EncodeTT(TTPicture{drawing.width, height, drawing.frames[0], drawing.palette}, 4, 3);
    } else {
        SSContents contents;
        contents.Palette = drawing.palette;
        // Palette entries changed by the cases have to stay below this count; they use entry 3.
        contents.PaletteEntries = 16;
        std::vector<SSFramePicture> frames;
        for (const Bytes& pixels : drawing.frames) frames.push_back({drawing.width, height, pixels});
        contents.Sprites.push_back(frames);
        bytes = EncodeSS(contents);
    }
    EXPECT_TRUE(bytes.Ok()) << bytes.Reason();
    return bytes.Ok() ? bytes.Value() : Bytes{};
}

using Change = std::function<void(Drawing&)>;

// The index is worked out when the change is applied, with the width the drawing has then: (2, 1)
// is pixel 8 at width 6 but pixel 9 after Wider, so the order of changes matters.
Change SetPixel(std::size_t frame, std::int32_t x, std::int32_t y, std::uint8_t value) {
    return [=](Drawing& d) { d.frames[frame][static_cast<std::size_t>(y * d.width + x)] = value; };
}
Change SetColour(std::size_t entry, std::uint8_t blue) {
    return [=](Drawing& d) { d.palette[4 * entry] = blue; };
}
// Grows each frame from 24 to 28 pixels, the new ones 0, without moving the old ones: pixel 6,
// once the start of row 1, now ends row 0. That is enough here, as version and expected picture
// are made the same way.
Change Wider() {
    return [](Drawing& d) {
        d.width = kWidth + 1;
        for (Bytes& frame : d.frames) frame.resize(static_cast<std::size_t>((kWidth + 1) * kHeight));
    };
}

struct PictureCase {
    const char* what;
    std::vector<GameFileKind> kinds;
    Change first;
    Change second;
    std::vector<Change> expected;  // applied to the base; none where it conflicts
    // Written as for a picture of one frame; the test adds the frame to pixel places when the kind
    // is SS.
    std::vector<std::string> conflicts;
    // Index of the version that wins where the two disagree: 0 for first, 1 for second.
    std::optional<std::size_t> prefer = std::nullopt;
};

// The row's words, for gtest's list of the cases.
void PrintTo(const PictureCase& row, std::ostream* out) { *out << row.what; }

const std::vector<GameFileKind> kEvery = {GameFileKind::kTT, GameFileKind::kCOD, GameFileKind::kSS};
// COD is left out because its encoder is given no palette, so a changed colour would never reach
// the file.
const std::vector<GameFileKind> kWithPalettes = {GameFileKind::kTT, GameFileKind::kSS};

// Applies the changes in order to a fresh base, so no version sees another's changes.
Drawing Changed(GameFileKind kind, const std::vector<Change>& changes) {
    Drawing drawing = Base(kind);
    for (const Change& change : changes) change(drawing);
    return drawing;
}

class PictureMergeTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureMergeTest, GivesTheExpectedPictureOrConflicts) {
    const PictureCase& row = GetParam();
    for (GameFileKind kind : row.kinds) {
        const Bytes base = Written(kind, Base(kind));
        const std::vector<Bytes> versions = {Written(kind, Changed(kind, {row.first})),
                                             Written(kind, Changed(kind, {row.second}))};
        const std::vector<std::string> labels = {"a.thmod", "b.thmod"};
        Result<PictureVersions> read = PictureVersions::Read(kind, base, versions, labels);
        ASSERT_TRUE(read.Ok()) << read.Reason();
        const std::size_t both[] = {0, 1};
        const EntryMerge merged = read.Value().Merge(both, row.prefer, true);
        std::vector<std::string> places;
        for (const MergeConflict& conflict : merged.conflicts) places.push_back(conflict.place);
        std::vector<std::string> expected_places = row.conflicts;
        // A sprite names the frame in front of a pixel place, and each pixel conflict in the table
        // is in frame 0. Palette and size conflicts belong to the whole file and keep their words.
        if (kind == GameFileKind::kSS)
            for (std::string& place : expected_places)
                if (place.find("pixel") != std::string::npos) place = "frame 0: " + place;
        EXPECT_EQ(places, expected_places) << row.what << ", " << KindText(kind);
        // With a conflict there is no merged picture to compare, so the loop goes on to the next
        // kind.
        if (!row.conflicts.empty()) continue;
        // The merged file reads as the expected picture: nothing differs.
        const std::vector<Bytes> merged_only = {merged.bytes};
        const std::vector<std::string> label = {"merged"};
        // The expected picture serves as the base and the merged file as its only version, so an
        // empty list of changes means equal content. Comparing pictures and not file bytes leaves
        // the merge free to pack the same pixels differently.
        Result<PictureVersions> again =
            PictureVersions::Read(kind, Written(kind, Changed(kind, row.expected)), merged_only, label);
        ASSERT_TRUE(again.Ok()) << again.Reason();
        EXPECT_EQ(again.Value().Changes(0), std::vector<std::string>{}) << row.what << ", " << KindText(kind);
    }
}

// In the size cases the versions no longer match pixel by pixel, so even a one-pixel change in the
// other version conflicts. With the first version preferred, its picture is taken as it is: the
// expected list holds Wider alone, and the other's pixel is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureMergeTest,
    testing::Values(
        PictureCase{"different pixels", kEvery, SetPixel(0, 1, 1, 9), SetPixel(0, 5, 3, 8),
                    {SetPixel(0, 1, 1, 9), SetPixel(0, 5, 3, 8)}, {}},
        PictureCase{"one pixel set alike by both", kEvery, SetPixel(0, 2, 2, 9), SetPixel(0, 2, 2, 9),
                    {SetPixel(0, 2, 2, 9)}, {}},
        PictureCase{"one pixel set to two values", kEvery, SetPixel(0, 2, 1, 9), SetPixel(0, 2, 1, 8), {},
                    {"1 pixel in (2, 1)-(2, 1)"}},
        PictureCase{"one pixel set to two values, the second preferred", kEvery, SetPixel(0, 2, 1, 9),
                    SetPixel(0, 2, 1, 8), {SetPixel(0, 2, 1, 8)}, {}, 1},
        PictureCase{"a palette entry by one, a pixel by the other", kWithPalettes, SetColour(3, 40),
                    SetPixel(0, 0, 0, 7), {SetColour(3, 40), SetPixel(0, 0, 0, 7)}, {}},
        PictureCase{"one palette entry set to two colours", kWithPalettes, SetColour(3, 40), SetColour(3, 41), {},
                    {"palette entry 3"}},
        PictureCase{"the picture's size changed by one", kEvery, Wider(), SetPixel(0, 0, 0, 7), {},
                    {"the picture's size or layout"}},
        PictureCase{"the picture's size changed by the preferred one", kEvery, Wider(), SetPixel(0, 0, 0, 7), {Wider()},
                    {}, 0}),
    [](const testing::TestParamInfo<PictureCase>& info) { return "case" + std::to_string(info.index); });

// The frames of a sprite are merged one by one.
TEST(PictureMergeFrames, KeepEachFramesOwnChanges) {
    // Both versions change the pixel at (3, 3), the first in frame 1 and the second in frame 0. A
    // merge that matched places without regard to the frame would report a conflict between 9 and
    // 8.
    const Bytes base = Written(GameFileKind::kSS, Base(GameFileKind::kSS));
    const std::vector<Bytes> versions = {Written(GameFileKind::kSS, Changed(GameFileKind::kSS, {SetPixel(1, 3, 3, 9)})),
                                         Written(GameFileKind::kSS, Changed(GameFileKind::kSS, {SetPixel(0, 3, 3, 8)}))};
    const std::vector<std::string> labels = {"a", "b"};
    Result<PictureVersions> read = PictureVersions::Read(GameFileKind::kSS, base, versions, labels);
    ASSERT_TRUE(read.Ok()) << read.Reason();
    EXPECT_EQ(read.Value().Changes(0), std::vector<std::string>{"frame 1: 1 pixel in (3, 3)-(3, 3) changed"});
    const std::size_t both[] = {0, 1};
    EXPECT_TRUE(read.Value().Merge(both, std::nullopt, false).conflicts.empty());
}

TEST(PictureMergeReading, RefusesAVersionThatIsNoPictureNamingIt) {
    const Bytes base = Written(GameFileKind::kCOD, Base(GameFileKind::kCOD));
    // The first version is the unchanged base and reads well, so the refusal must carry the label
    // of the second.
    const std::vector<Bytes> versions = {base, Bytes{1, 2, 3}};
    const std::vector<std::string> labels = {"a.thmod", "b.thmod"};
    const Result<PictureVersions> read = PictureVersions::Read(GameFileKind::kCOD, base, versions, labels);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Refused().file, "b.thmod");
    EXPECT_EQ(read.Reason(), "its picture does not read as a COD picture");
}

}  // namespace
}  // namespace tharn
