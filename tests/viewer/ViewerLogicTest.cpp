// SPDX-License-Identifier: MIT
// The viewer's Qt-free decisions: scene stepping, zoom and window sizes,
// proposed export names, the catalogue's tree and the entry previews.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/GameFixture.h"
#include "common/MemoryInput.h"
#include "formats/CODWriter.h"
#include "formats/SSWriter.h"
#include "render/TTFixture.h"
#include "viewer/CatalogueTree.h"
#include "viewer/EntryPreview.h"
#include "viewer/ProposedExportName.h"
#include "viewer/SceneSteps.h"
#include "viewer/Zoom.h"

namespace tharn {
namespace {

TEST(SceneStepsTest, StepsThroughTheFolderInNameOrderAndStopsAtTheEnds) {
    test::TempDir dir;
    // The content is no valid scene, so stepping has to go by the names alone. The picture must be
    // skipped for its extension.
    for (const char* name : {"b.def", "A.DEF", "c.def", "picture.tt"}) test::WriteFileText(dir / name, "x");
    // A folder with a scene's extension must not count: it would sort after c.def, yet the step on
    // from c.def has to find nothing.
    std::filesystem::create_directory(dir / "folder.def");
    const std::string folder = dir.Path().string() + "/";
    struct Case {
        const char* from;
        StepDirection direction;
        std::optional<std::string> to;
    };
    // Without regard to case the order is A.DEF, b.def, c.def. The start need not exist: bb.def
    // falls between b.def and c.def. For a.def the tie is settled by bytes, where A (0x41) comes
    // before a (0x61), so the next scene is b.def.
    const Case cases[] = {
        {"b.def", StepDirection::kNext, "c.def"},     {"b.def", StepDirection::kPrevious, "A.DEF"},
        {"c.def", StepDirection::kNext, std::nullopt}, {"A.DEF", StepDirection::kPrevious, std::nullopt},
        {"a.def", StepDirection::kNext, "b.def"},      // "a.def" and "A.DEF" tie without case: bytes decide
        {"bb.def", StepDirection::kPrevious, "b.def"},  // a removed scene still has its place
        {"bb.def", StepDirection::kNext, "c.def"},
    };
    for (const Case& row : cases) {
        const std::optional<std::string> to = NeighbourSceneFile(folder + row.from, row.direction);
        // An empty target means the end of the folder. Otherwise the answer is expected to keep
        // the folder prefix of the file it started from.
        EXPECT_EQ(to, row.to ? std::optional<std::string>(folder + *row.to) : std::nullopt) << row.from;
    }
}

// The sum is clamped and not refused: 7 + 5 = 12 becomes 8, and 8 - 9 = -1 becomes 1.
TEST(ZoomTest, StepsStayWithinOneToEight) {
    EXPECT_EQ(SteppedZoom(1, -1), 1);
    EXPECT_EQ(SteppedZoom(1, 2), 3);
    EXPECT_EQ(SteppedZoom(7, 5), 8);
    EXPECT_EQ(SteppedZoom(8, -9), 1);
}

TEST(ZoomTest, WindowFitsTheZoomedPictureUpToTheAvailableSize) {
    struct Case {
        int width, height, zoom;
        WindowSize available, fitted;
    };
    // The panel adds 162 to the width and the status bar 19 to the height. At zoom 2, 320 x 200
    // gives 640 + 162 = 802 by 400 + 19 = 419. For 640 x 480 the width would be 1442 and is cut to
    // 1280, while 979 still fits. The huge picture needs more than 32 bits, as 2000000000 * 8 is
    // 16000000000. In the last row the minimum wins over the available size.
    const Case cases[] = {
        {320, 200, 1, {1280, 1000}, {482, 219}},  // the described size
        {320, 200, 2, {1280, 1000}, {802, 419}},
        {320, 200, 3, {1280, 1000}, {1122, 619}},
        {640, 480, 2, {1280, 1000}, {1280, 979}},  // capped across, fits down
        {640, 480, 8, {1280, 1000}, {1280, 1000}},
        {2000000000, 2000000000, 8, {1280, 1000}, {1280, 1000}},  // no overflow
        {10, 10, 1, {50, 10}, {162, 19}},  // never less than the panel and the status bar
    };
    for (const Case& row : cases)
        EXPECT_EQ(FittedClientSize(row.width, row.height, row.zoom, 162, 19, row.available), row.fitted)
            << row.width << " x " << row.height << " at " << row.zoom;
}

// The division rounds down, not towards zero as C++ does for integers. With plain division -1 / 3
// would be 0, so a pointer just outside the left or top edge would seem to be on the first pixel;
// rounding down gives -1, and -4 gives -2.
TEST(ZoomTest, PointerPositionsBecomePicturePixels) {
    EXPECT_EQ(PicturePixel(0, 3), 0);
    EXPECT_EQ(PicturePixel(5, 3), 1);
    EXPECT_EQ(PicturePixel(6, 3), 2);
    EXPECT_EQ(PicturePixel(-1, 3), -1);
    EXPECT_EQ(PicturePixel(-3, 3), -1);
    EXPECT_EQ(PicturePixel(-4, 3), -2);
    EXPECT_EQ(PicturePixel(7, 1), 7);
}

TEST(ExportNamesTest, ProposesTheScenesNameWithTheExportsExtension) {
    struct Case {
        const char* scene;
        SceneOrigin origin;
        const char* extension;
        const char* proposed;
    };
    // Only a dot in the last path part begins an extension, so the one in old.set is left alone,
    // and a name that starts with its only dot, like .def, has none to replace. For archive scenes
    // both separators count and the folders are dropped, which leaves a bare file name.
    const Case cases[] = {
        {"/games/rooms/hall.def", SceneOrigin::kFolder, ".bmp", "/games/rooms/hall.bmp"},
        {"/games/rooms/hall.def", SceneOrigin::kFolder, ".def", "/games/rooms/hall.def"},
        {"hall", SceneOrigin::kFolder, ".def", "hall.def"},
        {"/x/old.set/scene", SceneOrigin::kFolder, ".bmp", "/x/old.set/scene.bmp"},
        {"/x/.def", SceneOrigin::kFolder, ".bmp", "/x/.def.bmp"},
        {"scenes\\hall.def", SceneOrigin::kArchive, ".bmp", "hall.bmp"},  // never inside an archive
        {"scenes/Tower.DEF", SceneOrigin::kArchive, ".def", "Tower.def"},
        {"a\\b", SceneOrigin::kFolder, ".bmp", "a\\b.bmp"},  // '\' is a name's character on disk
    };
    for (const Case& row : cases) EXPECT_EQ(ProposedExportName(row.scene, row.origin, row.extension), row.proposed) << row.scene;
}

class GameTest : public ::testing::Test {
protected:
    // Writes a game of two archives and opens it. With with_rooms false the second archive is
    // given an empty file name, which the tree test uses to get an archive that is unavailable.
    Catalogue Open(const std::vector<test::GameEntry>& entries, bool with_rooms = true) {
        test::WriteGame(dir_ / "game.has",
                        {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.001", with_rooms ? "ROOMS.HAG" : ""}}, entries);
        Result<Catalogue> opened = Catalogue::Open((dir_ / "game.has").string());
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one. The message is built only when the check fails.
        EXPECT_TRUE(opened) << opened.Refused().Message();
        return std::move(opened).Value();
    }
    // A member, so the folder outlives the catalogues that the test bodies hold as locals.
    test::TempDir dir_;
};

TEST_F(GameTest, TreeHoldsArchivesThenFoldersThenEntries) {
    const Catalogue catalogue = Open({{"hall.def", 1, test::ToBytes("s")},
                                      {"gfx/walker.ss", 0, test::ToBytes("w")},
                                      {"gfx\\old\\a.tt", 0, test::ToBytes("a")},
                                      {"gfx/b.tt", 0, test::ToBytes("b")}},
                                     false);
    const CatalogueTree tree(catalogue);
    const auto names = [&](std::size_t node) {
        std::vector<std::string> children;
        for (std::size_t child : tree.At(node).children) children.push_back(tree.At(child).name);
        return children;
    };
    EXPECT_EQ(names(CatalogueTree::kRoot), (std::vector<std::string>{"GLOBAL.HAG", "ROOMS.HAG"}));
    const std::size_t global = tree.At(CatalogueTree::kRoot).children[0];
    EXPECT_EQ(names(global), std::vector<std::string>{"gfx"});
    const std::size_t gfx = tree.At(global).children[0];
    // Children keep the order in which the entries first bring them up, with no sorting: walker.ss
    // from entry 1, old from entry 2, b.tt from entry 3.
    EXPECT_EQ(names(gfx), (std::vector<std::string>{"walker.ss", "old", "b.tt"}));
    EXPECT_EQ(tree.At(tree.NodeOfEntry(2)).name, "a.tt");
    EXPECT_EQ(tree.At(tree.At(tree.NodeOfEntry(2)).parent).name, "old");
    EXPECT_EQ(tree.At(tree.NodeOfEntry(1)).entry, 1u);
    // A folder belongs to no entry, so code that opens the entry of a node has to check for
    // kNoEntry first.
    EXPECT_EQ(tree.At(gfx).entry, CatalogueTree::kNoEntry);
    const std::size_t rooms = tree.At(CatalogueTree::kRoot).children[1];
    EXPECT_NE(tree.At(rooms).unavailable.find("ROOMS.HAG"), std::string::npos);
    EXPECT_TRUE(tree.At(global).unavailable.empty());
    // The links must agree in both directions: a node is found in its parent's children at its own
    // row. The loop starts at 1 because the root has no parent to check.
    for (std::size_t node = 1; node < tree.Size(); ++node) {
        const CatalogueTree::Node& shown = tree.At(node);
        EXPECT_EQ(tree.At(shown.parent).children[shown.row], node);
    }
}

// A sprite file of two blocks: two frames under a palette, then an empty
// frame and a 1 x 1 frame under the same palette.
std::vector<std::uint8_t> SpriteFile(TPalette palette) {
    SSContents contents;
    contents.Palette = palette;
    // Each frame is its width, its height and its palette indices row by row. Frames are numbered
    // on across the blocks, so the second block holds frames 2 and 3.
    contents.Sprites = {{{2, 1, {1, 2}}, {1, 2, {2, 1}}}, {{0, 0, {}}, {1, 1, {1}}}};
    return EncodeSS(contents).Value();
}

TEST(EntryPreviewTest, DrawsEachKindThroughTheCoresReaders) {
    const test::TTPicture tt = test::PatternPicture(20, 10, 8, 8);
    MemoryInput tt_input("pic.tt", test::EncodeTT(tt));
    // One preview and one raster serve all three kinds, so each Read also has to replace what the
    // previous file left behind.
    EntryPreview preview;
    // An empty string means success; any other result is the text to show in place of a picture.
    ASSERT_EQ(preview.Read(tt_input, GameFileKind::kTT), "");
    EXPECT_EQ(preview.FrameCount(), 1u);
    Raster picture;
    preview.DrawFrame(0, picture);
    ASSERT_EQ(picture.Width(), 20);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(picture.Pixel(x, y), tt.ColorAt(x, y));

    // The layer's grey comes from the lowest of bits 1 to 7 that is set.
    MemoryInput cod_input("walk.cod", EncodeCOD(4, 1, {0x00, 0x02, 0x04, 0x81}).Value());
    ASSERT_EQ(preview.Read(cod_input, GameFileKind::kCOD), "");
    preview.DrawFrame(0, picture);
    ASSERT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(picture.Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(picture.Pixel(2, 0), 0x7F7F7Fu);
    EXPECT_EQ(picture.Pixel(3, 0), 0x030303u);

    TPalette palette{};
    // Each colour takes four bytes, with blue at offset 0 and red at offset 2. The levels come out
    // multiplied by four: 63 becomes 252 (0xFC) and 16 becomes 64 (0x40).
    palette[4 + 2] = 63;  // index 1: red
    palette[8 + 0] = 16;  // index 2: some blue
    MemoryInput ss_input("walker.ss", SpriteFile(palette));
    ASSERT_EQ(preview.Read(ss_input, GameFileKind::kSS), "");
    ASSERT_EQ(preview.FrameCount(), 4u);
    // Frame 1 is one pixel wide and two high with indices 2 and 1, so the blue pixel is above the
    // red one.
    preview.DrawFrame(1, picture);
    ASSERT_EQ(picture.Width(), 1);
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Pixel(0, 0), 0x000040u);
    EXPECT_EQ(picture.Pixel(0, 1), 0xFC0000u);
    // The empty frame still has its number and can be drawn. It must also clear the raster, which
    // holds frame 1 at this point.
    preview.DrawFrame(2, picture);
    EXPECT_TRUE(picture.Empty());
}

// Reading a file that does not match its kind has to return a message, not throw or end the
// program. A kind without pictures gets a different text from a damaged file, so the user can tell
// the two apart.
TEST(EntryPreviewTest, FilesOfAnotherKindAreAnswersNotPictures) {
    EntryPreview preview;
    MemoryInput junk("junk.tt", test::ToBytes("not a picture at all"));
    EXPECT_EQ(preview.Read(junk, GameFileKind::kTT), "not a valid TT file");
    MemoryInput short_cod("x.cod", test::ToBytes("\x02\x00"));
    EXPECT_EQ(preview.Read(short_cod, GameFileKind::kCOD), "not a valid COD file");
    MemoryInput not_ss("x.ss", test::ToBytes("SS3M...."));
    EXPECT_EQ(preview.Read(not_ss, GameFileKind::kSS), "not a valid SS file");
    MemoryInput text("x.txt", test::ToBytes("hello"));
    EXPECT_EQ(preview.Read(text, GameFileKind::kOther), "no picture to show");
}

}  // namespace
}  // namespace tharn
