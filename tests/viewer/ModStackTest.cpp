// SPDX-License-Identifier: MIT
// Several mods over a game at once, as the Game window shows them: in the
// order opened, an entry that two change showing the last one's bytes and
// known as shared, each mod checked alone against the game, and a shared
// entry told in the words of `tharn mod check`.
#include "viewer/ModStack.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "archive/HagSet.h"
#include "catalogue/GameFixture.h"
#include "mod/ModMake.h"
#include "mod/ModProblem.h"
#include "mod/ModdedCatalogue.h"
#include "render/TTFixture.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ToBytes;

Bytes EntryBytes(const Catalogue& catalogue, std::size_t entry) {
    const std::unique_ptr<Input> input = catalogue.OpenEntry(entry).Value();
    return input->ReadAll();
}

constexpr std::size_t kWalker = 0;
constexpr std::size_t kHall = 1;
constexpr std::size_t kBackground = 2;

// A scene with two hotspots, which two mods can change one each.
const std::string kScene =
    "scenefile v5_00\nscene: hall\nartbase: \"hall\"\nfrontscale: 100 backscale: 60\nfronty: 199 backy: 126\n"
    "depths (126)\nhotspots {\n"
    "{ 1, 2, 3, 4, name: \"door\", verb: \"open\", prep: \"\", syntax: 0, facing: 0, cursor: 1 }\n"
    "{ 5, 6, 7, 8, name: \"window\", verb: \"look\", prep: \"\", syntax: 0, facing: 0, cursor: 1 }\n}\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The hall's background with one pixel set to a palette index.
std::string BackgroundWith(std::uint8_t index) {
    test::TTPicture picture = test::PatternPicture(8, 8, 4, 4);
    picture.pixels[2 * 8 + 3] = index;  // (3, 2)
    const Bytes bytes = test::EncodeTT(picture);
    return std::string(bytes.begin(), bytes.end());
}

class ModStackTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "game");
        WriteGame("scenefile v5_00 the hall");
    }
    void WriteGame(const std::string& hall) {
        const Bytes background = test::EncodeTT(test::PatternPicture(8, 8, 4, 4));
        test::WriteGame(Hash(), {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.000", "ROOMS.HAG"}},
                        {{"gfx\\walker.ss", 0, ToBytes("SS4M sprites of the walker")},
                         {"hall.def", 1, ToBytes(hall)},
                         {"ART\\HALL.TT", 0, background}});
    }
    fs::path Hash() const { return dir_ / "game" / "t.has"; }
    Catalogue Game() const { return Catalogue::Open(Hash().string()).Value(); }

    // A mod named name whose files (a path below the extracted layout and
    // its text) differ from the game's.
    LoadedMod Mod(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path changed = dir_ / ("changed-" + name);
        for (const auto& [path, text] : files) {
            fs::create_directories((changed / path).parent_path());
            test::WriteFileText(changed / path, text);
        }
        ModMakeRequest request;
        request.archive_directory = (dir_ / "game").string();
        request.changed_directory = changed.string();
        request.output_path = (dir_ / (name + ".thmod")).string();
        const ModMade made = MakeMod(LoadHagSet(Hash().string()), request);
        EXPECT_EQ(made.entries, files.size());
        Result<LoadedMod> mod = ReadModFile(request.output_path);
        EXPECT_TRUE(mod.Ok()) << mod.Reason();
        return std::move(mod).Value();
    }
    LoadedMod HallMod(const std::string& name, const std::string& text) { return Mod(name, {{"ROOMS/hall.def", text}}); }

    test::TempDir dir_;
};

TEST_F(ModStackTest, ModsOfDifferentEntriesAreShownTogether) {
    ModStack stack(Game());
    ASSERT_TRUE(stack.Add(HallMod("a", "scenefile v5_00 hall of a")).empty());
    ASSERT_TRUE(stack.Add(Mod("b", {{"GLOBAL/gfx/walker.ss", "SS4M the walker of b"}})).empty());
    const Catalogue shown = stack.Shown();
    EXPECT_EQ(EntryBytes(shown, kHall), ToBytes("scenefile v5_00 hall of a"));
    EXPECT_EQ(EntryBytes(shown, kWalker), ToBytes("SS4M the walker of b"));
    EXPECT_TRUE(shown.Entries()[kHall].changed_by_mod && shown.Entries()[kWalker].changed_by_mod);
    EXPECT_EQ(std::vector<std::size_t>(stack.ModsOf(kHall).begin(), stack.ModsOf(kHall).end()), std::vector<std::size_t>{0});
    EXPECT_EQ(std::vector<std::size_t>(stack.ModsOf(kWalker).begin(), stack.ModsOf(kWalker).end()), std::vector<std::size_t>{1});
    EXPECT_TRUE(stack.SharedEntries().empty());
    EXPECT_EQ(SharedEntryText(stack, kHall), "");
    // The game itself is left as its archives hold it.
    EXPECT_EQ(EntryBytes(stack.Game(), kHall), ToBytes("scenefile v5_00 the hall"));
}

// Where apply refuses two mods of one entry, the stack shows the last and
// marks the entry; taking the last off shows the first's bytes again.
TEST_F(ModStackTest, AnEntryOfTwoModsShowsTheLastAndIsShared) {
    const LoadedMod a = HallMod("a", "scenefile v5_00 hall of a");
    const LoadedMod b = Mod("b", {{"ROOMS/hall.def", "scenefile v5_00 hall of b"}, {"GLOBAL/gfx/walker.ss", "SS4M b"}});
    Catalogue refused = Game();
    const LoadedMod both[] = {a, b};
    ASSERT_FALSE(OverlayMods(refused, both).empty());

    ModStack stack(Game());
    ASSERT_TRUE(stack.Add(a).empty());
    ASSERT_TRUE(stack.Add(b).empty());
    EXPECT_EQ(EntryBytes(stack.Shown(), kHall), ToBytes("scenefile v5_00 hall of b"));
    EXPECT_EQ(stack.SharedEntries(), std::vector<std::size_t>{kHall});
    EXPECT_EQ(std::vector<std::size_t>(stack.ModsOf(kHall).begin(), stack.ModsOf(kHall).end()),
              (std::vector<std::size_t>{0, 1}));
    // Neither version of the scene parses, so the mod check cannot read the
    // entry and has no words on it.
    EXPECT_EQ(SharedEntryText(stack, kHall),
              "Changed by 2 mods: " + a.path + ", " + b.path + "; shown as " + b.path + " changes it");
    EXPECT_EQ(SharedEntryText(stack, kWalker), "");

    stack.Remove(1);
    EXPECT_EQ(EntryBytes(stack.Shown(), kHall), ToBytes("scenefile v5_00 hall of a"));
    EXPECT_FALSE(stack.Shown().Entries()[kWalker].changed_by_mod);
    EXPECT_TRUE(stack.SharedEntries().empty());
    stack.Clear();
    EXPECT_FALSE(stack.Shown().HasOverlay());
}

TEST_F(ModStackTest, AModThatDoesNotFitOrIsShownAlreadyIsRefusedAndTheStackStays) {
    const LoadedMod a = HallMod("a", "scenefile v5_00 hall of a");
    ModStack stack(Game());
    ASSERT_TRUE(stack.Add(a).empty());
    const std::vector<Refusal> twice = stack.Add(a);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].Message(), a.path + ": this mod is shown already");
    EXPECT_EQ(stack.Mods().size(), 1u);

    // A mod made against another version of the game.
    const LoadedMod b = HallMod("b", "scenefile v5_00 hall of b");
    WriteGame("scenefile v5_00 the hall, another version");
    ModStack other(Game());
    const std::vector<Refusal> problems = other.Add(b);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, kOtherDataReason);
    EXPECT_TRUE(other.Empty());
    EXPECT_FALSE(other.Shown().HasOverlay());
}

// The game read again keeps the mods that still fit, in their order.
TEST_F(ModStackTest, AGameReadAgainKeepsTheModsThatStillFit) {
    ModStack stack(Game());
    ASSERT_TRUE(stack.Add(HallMod("a", "scenefile v5_00 hall of a")).empty());
    ASSERT_TRUE(stack.Add(Mod("b", {{"GLOBAL/gfx/walker.ss", "SS4M the walker of b"}})).empty());
    WriteGame("scenefile v5_00 the hall, another version");
    const std::vector<Refusal> problems = stack.ReplaceGame(Game());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, kOtherDataReason);
    ASSERT_EQ(stack.Mods().size(), 1u);
    EXPECT_EQ(EntryBytes(stack.Shown(), kWalker), ToBytes("SS4M the walker of b"));
    EXPECT_EQ(EntryBytes(stack.Shown(), kHall), ToBytes("scenefile v5_00 the hall, another version"));
    EXPECT_EQ(std::vector<std::size_t>(stack.ModsOf(kWalker).begin(), stack.ModsOf(kWalker).end()), std::vector<std::size_t>{0});
}

// The check is the command's, made when the stack changes: hotspots changed
// one each merge, one pixel set two ways conflicts; taking a mod off checks
// again, and a check that fails leaves no words.
TEST_F(ModStackTest, ASharedEntryIsToldInTheModChecksWords) {
    WriteGame(kScene);
    const LoadedMod door = HallMod("door", Replaced(kScene, "verb: \"open\"", "verb: \"push\""));
    const LoadedMod window = HallMod("window", Replaced(kScene, "verb: \"look\"", "verb: \"peer\""));
    const LoadedMod red = Mod("red", {{"GLOBAL/ART/HALL.TT", BackgroundWith(200)}});
    const LoadedMod blue = Mod("blue", {{"GLOBAL/ART/HALL.TT", BackgroundWith(201)}});
    ModStack stack(Game());
    for (const LoadedMod& mod : {door, window, red, blue}) ASSERT_TRUE(stack.Add(mod).empty());
    EXPECT_EQ(stack.SharedEntries(), (std::vector<std::size_t>{kHall, kBackground}));
    EXPECT_EQ(SharedEntryCheck(stack, kHall), "mergeable");
    EXPECT_EQ(SharedEntryText(stack, kHall), "Changed by 2 mods: " + door.path + ", " + window.path + "; shown as " +
                                                 window.path + " changes it; mod check: mergeable");
    EXPECT_EQ(SharedEntryCheck(stack, kBackground), 
              "conflict: 1 pixel in (3, 2)-(3, 2): set differently by " + red.path + " and " + blue.path);
    EXPECT_EQ(SharedEntryCheck(stack, kWalker), "");

    stack.Remove(3);
    EXPECT_EQ(SharedEntryCheck(stack, kBackground), "");
    EXPECT_EQ(SharedEntryCheck(stack, kHall), "mergeable");
    // A check that cannot read the game leaves only the mods' names.
    fs::remove(Hash());
    stack.Remove(2);
    EXPECT_EQ(SharedEntryText(stack, kHall),
              "Changed by 2 mods: " + door.path + ", " + window.path + "; shown as " + window.path + " changes it");
    stack.Clear();
    EXPECT_EQ(SharedEntryCheck(stack, kHall), "");
}

}  // namespace
}  // namespace tharn
