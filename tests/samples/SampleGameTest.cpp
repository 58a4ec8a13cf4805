// SPDX-License-Identifier: MIT
// The committed sample game is coherent: the scene parses and uses every
// hotspot key, its pictures are what it names, and the archives hold every
// sample file.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/FileInput.h"
#include "convert/SpriteDump.h"
#include "formats/CODFormat.h"
#include "formats/SSFormat.h"
#include "formats/TTFormat.h"
#include "scene/DEFParser.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// Holds the committed sample files to each other: scenes are parsed, the pictures they name are
// opened through the format readers, and two command-line programs are run on the sprite file and
// the archives. ParseSampleScene feeds the tests of the first scene, and Inside keeps its points
// within the picture. PacketKinds walks the sprite file down to its packets to show that both
// kinds occur. The sizes and counts here describe the samples themselves, so replacing a sample
// usually means changing its numbers too.
const fs::path kSamples = fs::path(THARN_SOURCE_DIR) / "samples";
// The first scene's points, background and walk layer are all held to this size, and the width is
// also the row length when neighbouring pixels are compared. The second scene has its own numbers.
constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 200;

TDEF ParseSampleScene() {
    TDEF def;
    std::vector<std::string> diagnostics;
    // Both are required, status 0 and no message at all, so a scene that parses with a complaint
    // fails. Each line is copied into a string, as the view need not outlive the call.
    EXPECT_EQ(ParseDEF((kSamples / "hall.def").string(), def,
                       [&](std::string_view line) { diagnostics.emplace_back(line); }),
              0);
    EXPECT_EQ(diagnostics, std::vector<std::string>{});
    return def;
}

// The far edges are outside: (319, 199) passes and (320, 0) does not. A coordinate of -1 fails
// too.
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSceneWidth && y < kSceneHeight; }

TEST(SampleGameTest, SceneUsesEveryHotspotKey) {
    const TDEF def = ParseSampleScene();
    ASSERT_GE(def.hotspots.size(), 6u);
    // True when at least one hotspot meets the condition, so the lines below may each be met by a
    // different one.
    const auto some = [&](auto has) { return std::any_of(def.hotspots.begin(), def.hotspots.end(), has); };
    EXPECT_TRUE(some([](const THotspot& h) { return !h.sprite.empty(); }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.sprite.empty(); }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.feet_x != -1 && h.feet_y != -1; }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.feet_x == -1; }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.syntax != -1; }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.facing >= 0 && h.facing <= 11; }));
    EXPECT_TRUE(some([](const THotspot& h) { return h.cursor != -1; }));
    // All four characters must stand in the prep of one hotspot; spread over several they do not
    // count.
    EXPECT_TRUE(some([](const THotspot& h) {
        return h.prep.find('\x01') != std::string::npos && h.prep.find('\x03') != std::string::npos &&
               h.prep.find('\x04') != std::string::npos && h.prep.find('\x05') != std::string::npos;
    }));
    for (const THotspot& hotspot : def.hotspots) {
        SCOPED_TRACE(hotspot.name);
        EXPECT_FALSE(hotspot.name.empty());
        EXPECT_FALSE(hotspot.verb.empty());
        EXPECT_TRUE(Inside(hotspot.x1, hotspot.y1) && Inside(hotspot.x2, hotspot.y2));
        EXPECT_LT(hotspot.x1, hotspot.x2);
        EXPECT_LT(hotspot.y1, hotspot.y2);
        // Hotspots without feet hold -1, which Inside would turn down, so only given feet are
        // checked.
        if (hotspot.feet_x != -1) {
            EXPECT_TRUE(Inside(hotspot.feet_x, hotspot.feet_y));
        }
    }
}

TEST(SampleGameTest, SceneHasRailsAndDepthsOnTheFloor) {
    const TDEF def = ParseSampleScene();
    EXPECT_EQ(def.scene, "hall");
    ASSERT_GE(def.rails.size(), 5u);  // more than one line of points
    for (const TRailPoint& point : def.rails) EXPECT_TRUE(Inside(point.x, point.y));
    EXPECT_GE(def.depths.size(), 3u);
    // Equal neighbours pass, but a smaller depth after a larger one does not.
    EXPECT_TRUE(std::is_sorted(def.depths.begin(), def.depths.end()));
}

TEST(SampleGameTest, BackgroundIsTheTTPictureTheSceneNames) {
    const TDEF def = ParseSampleScene();
    // The name comes from the parsed scene, so a renamed picture or a changed artbase fails at the
    // next line.
    auto input = FileInput::Open((kSamples / (def.artbase + ".tt")).string());
    ASSERT_TRUE(input);
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(*input, header));
    EXPECT_EQ(header.Width, kSceneWidth);
    EXPECT_EQ(header.Height, kSceneHeight);
    // Tiles that do not divide the picture, so readers meet a packed column.
    EXPECT_NE(header.Width % header.TileWidth, 0);
    // Needs the header filled by the check above and continues on the same input.
    const std::vector<std::uint8_t> image = AssembleTiles(*input, header);
    // A drawn picture, not noise: few colours, and most pixels equal their
    // left neighbour.
    std::vector<bool> used(256);
    std::size_t same = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        used[image[i]] = true;
        // The first pixel of a row is skipped, because the one before it in memory ends the row
        // above. This also keeps i = 0 from reading before the start.
        if (i % kSceneWidth != 0 && image[i] == image[i - 1]) ++same;
    }
    EXPECT_LE(std::count(used.begin(), used.end(), true), 64);
    // For 320 x 200 = 64000 pixels, more than 48000 must equal the one to their left.
    EXPECT_GT(same, image.size() * 3 / 4);
}

TEST(SampleGameTest, WalkLayerCoversTheScene) {
    auto input = FileInput::Open((kSamples / "hallwalk.cod").string());
    ASSERT_TRUE(input);
    TCODHeader header;
    ASSERT_TRUE(CheckCODHeader(*input, header));
    // The same size as the background, so each pixel of the scene has its place in the layer.
    EXPECT_EQ(header.Width, kSceneWidth);
    EXPECT_EQ(header.Height, kSceneHeight);
}

// The packets of every frame of the sample sprite file, as the kinds they
// begin with: true for a run, false for a literal.
std::vector<bool> PacketKinds(Input& input) {
    std::vector<bool> kinds;
    EXPECT_TRUE(CheckSSHeader(input));
    while (!input.AtEnd()) {
        const TBlockHeader block = ReadBlockHeader(input);
        if (KindOfBlock(block) != BlockKind::kSprite) {
            // The body has to be passed over even though it is not used, or the next header would
            // be read from the middle of it.
            SkipBlockBody(input, block);
            continue;
        }
        const std::int32_t count = ReadFrameCount(input);
        TSpriteList table = ReadFrameTable(input, count, block.Size);
        // Taken right after the frame table, since the frames are located from here; reading
        // anything in between would shift them all.
        const std::uint64_t data_start = input.Position();
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            const TFrameHeader frame = ReadFrameHeader(input, data_start, table, i);
            std::vector<std::uint8_t> packed(static_cast<std::size_t>(frame.PackedLength));
            input.ReadExact(packed.data(), packed.size());
            // A packet with a first byte other than 0 is two bytes long; one that starts with 0
            // has a count and then that many bytes. In 5, 7, 0, 3, a, b, c a run starts at 0 and a
            // literal at 2, and the next packet would start at 2 + 2 + 3 = 7. The condition makes
            // sure that the second byte exists before it is read.
            for (std::size_t p = 0; p + 1 < packed.size(); p += packed[p] != 0 ? 2 : 2 + packed[p + 1])
                kinds.push_back(packed[p] != 0);
        }
    }
    return kinds;
}

TEST(SampleGameTest, SpriteFileIsAWalkCycleOfRunsAndLiterals) {
    auto input = FileInput::Open((kSamples / "walker.ss").string());
    ASSERT_TRUE(input);
    const std::vector<bool> kinds = PacketKinds(*input);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), true), 100);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), false), 100);

    test::TempDir dir;
    // The program runs on a copy, so its pictures land in the test's folder and not among the
    // samples.
    fs::copy_file(kSamples / "walker.ss", dir / "walker.ss");
    const test::RunResult run = test::RunProgram("spritedump", {"walker.ss"}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < 8; ++frame) {
        const test::DecodedBmp bmp = test::DecodeBmpWithQt(dir / ("walker#" + std::to_string(frame) + ".bmp"));
        ASSERT_TRUE(bmp.ok) << frame;
        EXPECT_EQ(bmp.width, 32);
        EXPECT_EQ(bmp.height, 48);
        // A figure on a clear background: about a quarter of the frame.
        const auto figure = bmp.indices.size() - std::count(bmp.indices.begin(), bmp.indices.end(), 0);
        // A frame has 32 x 48 = 1536 pixels, so the figure must have more than 256 and fewer than
        // 768 that are not index 0.
        EXPECT_GT(figure, bmp.indices.size() / 6) << frame;
        EXPECT_LT(figure, bmp.indices.size() / 2) << frame;
        frames.push_back(bmp.indices);
    }
    // The frames read above are 0 to 7, so this shows that there is no ninth.
    EXPECT_FALSE(fs::exists(dir / "walker#8.bmp"));
    EXPECT_NE(frames[0], frames[2]);  // legs apart, then passing
    EXPECT_NE(frames[0], frames[4]);  // one leg ahead, then the other
}

// The second scene is in the game's usual size, so that a viewer has a scene
// to step to and a picture larger than the first.
TEST(SampleGameTest, SecondSceneIsInTheGamesUsualSize) {
    TDEF def;
    ASSERT_EQ(ParseDEF((kSamples / "tower.def").string(), def), 0);
    EXPECT_EQ(def.scene, "tower");
    auto input = FileInput::Open((kSamples / (def.artbase + ".tt")).string());
    ASSERT_TRUE(input);
    TTTHeader header;
    ASSERT_TRUE(CheckTTHeader(*input, header));
    EXPECT_EQ(header.Width, 640);
    EXPECT_EQ(header.Height, 480);
    EXPECT_NE(header.Width % header.TileWidth, 0);
    ASSERT_GE(def.hotspots.size(), 4u);
    for (const THotspot& hotspot : def.hotspots) {
        SCOPED_TRACE(hotspot.name);
        // The limits are written out because Inside knows only the smaller first scene.
        EXPECT_TRUE(hotspot.x1 >= 0 && hotspot.x2 < 640 && hotspot.y1 >= 0 && hotspot.y2 < 480);
        EXPECT_LT(hotspot.x1, hotspot.x2);
    }
}

TEST(SampleGameTest, ArchivesHoldEverySampleFile) {
    test::TempDir dir;
    const test::RunResult run =
        test::RunProgram("hagunpack", {(kSamples / "tharn.has").string(), kSamples.string()}, dir.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // One search for both lines fixes their order and that nothing is printed between them.
    EXPECT_NE(run.out.find("Found HAG index #0: GLOBAL.HAG\nFound HAG index #1: ROOMS.HAG\n"), std::string::npos);
    EXPECT_NE(run.out.find(" gfx/walker.ss\n"), std::string::npos);
    // Each '<' in the output is counted as one deleted entry, so no listed name may contain that
    // sign.
    const auto deleted = std::count(run.out.begin(), run.out.end(), '<');
    EXPECT_EQ(deleted, 2) << run.out;
    EXPECT_NE(run.out.find("\n6 files extracted, 0 errors occurred\n"), std::string::npos) << run.out;

    // Extracted path first, loose sample second. A folder inside an archive becomes part of the
    // file name: gfx/walker.ss comes out as gfx_walker.ss. The six pairs match the count of
    // extracted files above, so a new file in the archives changes both.
    const std::vector<std::pair<std::string, std::string>> copies = {
        {"GLOBAL/art_tower.tt", "tower.tt"},
        {"GLOBAL/gfx_walker.ss", "walker.ss"},
        {"ROOMS/hall.def", "hall.def"},
        {"ROOMS/hall.tt", "hall.tt"},
        {"ROOMS/hallwalk.cod", "hallwalk.cod"},
        {"ROOMS/tower.def", "tower.def"},
    };
    std::vector<std::string> tree = {"GLOBAL/", "ROOMS/"};
    for (const auto& [extracted, loose] : copies) {
        tree.push_back(extracted);
        EXPECT_TRUE(test::ReadFileBytes(dir / extracted) == test::ReadFileBytes(kSamples / loose)) << extracted;
    }
    std::sort(tree.begin(), tree.end());
    // The whole tree is compared, so a file too many, such as an extracted deleted entry, fails
    // just as a missing one does.
    EXPECT_EQ(test::ListTree(dir.Path()), tree);
}

}  // namespace
}  // namespace tharn
