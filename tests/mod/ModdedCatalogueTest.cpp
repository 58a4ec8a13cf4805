// SPDX-License-Identifier: MIT
// A mod over a catalogue: the entries it changes read its bytes, flagged,
// and nothing on disk changes.
#include "mod/ModdedCatalogue.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "archive/HagSet.h"
#include "catalogue/AssetSource.h"
#include "catalogue/GameFixture.h"
#include "mod/ModMake.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ToBytes;

// Asks for the full size in one exact read, so the input has to stand at its start; the tests pass
// freshly opened ones.
Bytes ReadAll(Input& input) {
    Bytes bytes(static_cast<std::size_t>(input.Size()));
    input.ReadExact(bytes.data(), bytes.size());
    return bytes;
}

// A small game with one entry in each of two archives. The tests rely on the order in which SetUp
// lists them: entry 0 is the walker, entry 1 the hall.
class ModdedCatalogueTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "game");
        test::WriteGame(Hash(), {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.000", "ROOMS.HAG"}},
                        {{"gfx\\walker.ss", 0, ToBytes("SS4M sprites of the walker")},
                         {"hall.def", 1, ToBytes("scenefile v5_00 the hall")}});
    }
    fs::path Hash() const { return dir_ / "game" / "t.has"; }

    // A mod whose hall.def reads text.
    LoadedMod HallMod(const std::string& text) {
        fs::create_directories(dir_ / "changed" / "ROOMS");
        test::WriteFileText(dir_ / "changed" / "ROOMS" / "hall.def", text);
        ModMakeRequest request;
        request.archive_directory = (dir_ / "game").string();
        request.changed_directory = (dir_ / "changed").string();
        request.output_path = (dir_ / "hall.thmod").string();
        const ModMade made = MakeMod(LoadHagSet(Hash().string()), request);
        EXPECT_TRUE(made.refusals.empty());
        // Only hall.def lies in the changed directory, so the untouched walker must not enter the
        // package.
        EXPECT_EQ(made.entries, 1u);
        Result<LoadedMod> mod = ReadModFile(request.output_path);
        EXPECT_TRUE(mod.Ok()) << mod.Reason();
        return std::move(mod).Value();
    }

    test::TempDir dir_;
};

TEST_F(ModdedCatalogueTest, ChangedEntriesReadTheModsBytesAndAreFlagged) {
    const LoadedMod mod = HallMod("scenefile v5_00 the modded hall, longer");
    // Taken after the mod is made and before the catalogue is opened, so the comparison at the end
    // covers opening, overlaying and reading.
    const Bytes hash_before = test::ReadFileBytes(Hash());
    const Bytes rooms_before = test::ReadFileBytes(dir_ / "game" / "ROOMS.HAG");
    Catalogue catalogue = Catalogue::Open(Hash().string()).Value();
    EXPECT_TRUE(OverlayMod(catalogue, mod).empty());
    EXPECT_TRUE(catalogue.HasOverlay());
    const CatalogueEntry& walker = catalogue.Entries()[0];
    const CatalogueEntry& hall = catalogue.Entries()[1];
    EXPECT_FALSE(walker.changed_by_mod);
    EXPECT_TRUE(hall.changed_by_mod);
    // The modded text has 39 bytes where the game's has 24, so the entry's size must come from the
    // mod as well as its bytes.
    EXPECT_EQ(hall.size, 39);
    EXPECT_EQ(ReadAll(*catalogue.OpenEntry(1).Value()), ToBytes("scenefile v5_00 the modded hall, longer"));
    EXPECT_EQ(ReadAll(*catalogue.OpenEntry(0).Value()), ToBytes("SS4M sprites of the walker"));
    // Through an AssetSource, as scenes and previews read.
    const OpenedAsset asset = CatalogueAssets(catalogue).Open("HALL.DEF");
    ASSERT_TRUE(asset.input) << asset.reason;
    EXPECT_EQ(ReadAll(*asset.input), ToBytes("scenefile v5_00 the modded hall, longer"));
    EXPECT_EQ(test::ReadFileBytes(Hash()), hash_before);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "game" / "ROOMS.HAG"), rooms_before);
}

TEST_F(ModdedCatalogueTest, AnotherVersionOfTheGameIsRefusedAndLeftAsItWas) {
    const LoadedMod mod = HallMod("scenefile v5_00 modded");
    // The new hall text differs from the old one only in its capitals and is 24 bytes long like
    // it. A check of sizes alone would let the mod through; the content has to be compared.
    test::WriteGame(Hash(), {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.000", "ROOMS.HAG"}},
                    {{"gfx\\walker.ss", 0, ToBytes("SS4M sprites of the walker")},
                     {"hall.def", 1, ToBytes("scenefile v5_00 THE HALL")}});
    Catalogue catalogue = Catalogue::Open(Hash().string()).Value();
    const std::vector<Refusal> problems = OverlayMod(catalogue, mod);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, mod.path + ": hall.def");
    EXPECT_EQ(problems[0].reason, kOtherDataReason);
    // A refused mod leaves no trace: neither the catalogue as a whole nor the entry is marked as
    // changed.
    EXPECT_FALSE(catalogue.HasOverlay());
    EXPECT_FALSE(catalogue.Entries()[1].changed_by_mod);
}

}  // namespace
}  // namespace tharn
