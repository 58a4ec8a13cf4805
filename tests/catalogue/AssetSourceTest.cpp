// SPDX-License-Identifier: MIT
#include "catalogue/AssetSource.h"

#include <gtest/gtest.h>

#include "catalogue/GameFixture.h"
#include "render/SceneBackground.h"
#include "scene/SceneOpening.h"
#include "render/TTFixture.h"

namespace tharn {
namespace {

using test::ToBytes;

// Checks the two places that files are opened from by name: a folder on disk and the archives of a
// catalogue. Open gives either an input to read or a reason, and in both cases a shown name for
// messages. The scene and background readers are then run over the archive source, so their error
// texts can be checked against those shown names. In the catalogue tests Write must come first,
// because it puts the game on disk and opens the catalogue that the source is built on.
const char* const kScene = "scenefile v5_00\nartbase: \"rooms\\hall\"\n";

test::TTPicture Background() { return test::PatternPicture(20, 12, 8, 8); }

// Reads on from where the input stands for its whole size, so it is meant for an input that was
// just opened.
std::string ReadText(Input& input) {
    std::string text(static_cast<std::size_t>(input.Size()), '\0');
    input.ReadExact(text.data(), text.size());
    return text;
}

TEST(FolderAssetsTest, OpensNamesIgnoringCaseWithBackslashFolders) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Rooms");
    test::WriteFileText(dir / "Rooms/HALL.TT", "pixels");
    const FolderAssets assets(dir.Path().string() + "/");
    // Folder and file both differ in case from Rooms/HALL.TT on disk, and the separator is a
    // backslash, so each part of the path has to be matched by itself.
    OpenedAsset opened = assets.Open("rooms\\hall.tt");
    ASSERT_TRUE(opened.input) << opened.reason;
    EXPECT_EQ(ReadText(*opened.input), "pixels");
    // As formed, not as found, with the system's separators.
    EXPECT_EQ(opened.shown, test::NativePath(dir.Path().string() + "/rooms/hall.tt"));
    OpenedAsset missing = assets.Open("rooms/none.tt");
    EXPECT_FALSE(missing.input);
    EXPECT_FALSE(missing.reason.empty());
}

class CatalogueAssetsTest : public ::testing::Test {
protected:
    void Write(const std::vector<test::GameEntry>& entries) {
        test::WriteGame(dir_ / "tharn.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.001", "ROOMS.HAG"}}, entries);
        Result<Catalogue> opened = Catalogue::Open((dir_ / "tharn.has").string());
        ASSERT_TRUE(opened) << opened.Refused().Message();
        catalogue_ = std::move(opened).Value();
    }
    test::TempDir dir_;
    // Empty until Write has run, since a catalogue can only be opened once its hash file exists.
    std::optional<Catalogue> catalogue_;
};

TEST_F(CatalogueAssetsTest, OpensEntriesByNameAndNamesThemByArchive) {
    Write({{"gfx/walker.ss", 1, ToBytes("SPRITE")}});
    const CatalogueAssets assets(*catalogue_);
    OpenedAsset opened = assets.Open("WALKER.SS");
    ASSERT_TRUE(opened.input) << opened.reason;
    EXPECT_EQ(opened.shown, "ROOMS.HAG:gfx/walker.ss");
    EXPECT_EQ(ReadText(*opened.input), "SPRITE");
    OpenedAsset missing = assets.Open("rooms\\none.tt");
    EXPECT_FALSE(missing.input);
    // With no entry found there is no archive to name, so the name is shown just as it was asked
    // for.
    EXPECT_EQ(missing.shown, "rooms\\none.tt");
}

TEST_F(CatalogueAssetsTest, ASceneAndItsBackgroundComeStraightFromTheArchives) {
    // The artbase says rooms, but the picture is stored under art and in the other archive: it is
    // found by its last part alone.
    Write({{"scenes/HALL.DEF", 1, ToBytes(kScene)}, {"art/Hall.TT", 0, test::EncodeTT(Background())}});
    const CatalogueAssets assets(*catalogue_);
    TDEF scene;
    EXPECT_TRUE(ReadSceneAsset(assets, "hall.def", scene).Ok());
    EXPECT_EQ(scene.artbase, "rooms\\hall");
    Raster background;
    EXPECT_TRUE(LoadBackgroundAsset(assets, scene.artbase, background).Ok());
    ASSERT_EQ(background.Width(), 20);
    ASSERT_EQ(background.Height(), 12);
    // The far corner is compared because a wrong row length or row order would show there.
    EXPECT_EQ(background.Pixel(19, 11), Background().ColorAt(19, 11));
}

TEST_F(CatalogueAssetsTest, AMissingSceneOrBackgroundGivesTheViewersBoxes) {
    Write({{"hall.def", 1, ToBytes(kScene)}, {"hall.tt", 0, ToBytes("not a picture")}});
    const CatalogueAssets assets(*catalogue_);
    TDEF scene;
    EXPECT_EQ(ReadSceneAsset(assets, "nowhere.def", scene).Reason(), "Could not open nowhere.def.");
    Raster background;
    EXPECT_EQ(LoadBackgroundAsset(assets, "rooms\\gone", background).Reason(), "Could not open rooms\\gone.tt.");
    // This entry exists but cannot be decoded, so the message names the archive and entry instead
    // of the name asked for. The reader itself adds .tt to the artbase.
    EXPECT_EQ(LoadBackgroundAsset(assets, "hall", background).Reason(), "GLOBAL.HAG:hall.tt is not a valid TT file.");
}

}  // namespace
}  // namespace tharn
