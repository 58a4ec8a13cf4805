// SPDX-License-Identifier: MIT
// tharn diff as a program on the sample game: the game against itself and
// its extracted tree, against itself with a mod over it, the difference
// pictures pixel for pixel, the JSON document, and hostile sides. Each test
// works in a temporary folder laid out as
//   game/  a copy of the sample game (tharn.has and its archives)
//   work/  the current folder of the runs
#include <algorithm>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/MemoryInput.h"
#include "formats/TTFormat.h"
#include "formats/TTWriter.h"
#include "mod/ModFile.h"
#include "png/PNGDecoder.h"
#include "support/SampleGameCopy.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class DiffCommandTest : public test::SampleGameCopyTest {
protected:
    fs::path Extracted(const std::string& name) {
        const test::RunResult run = Tharn({"hag", "extract", Hash(), Game().string(), "-C", name, "-q"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return Work() / name;
    }

    // The folder's hall.def with the door moved 4 to the right, and its
    // hall.tt with a 10 x 10 square of index 7 at (10, 20).
    static void ChangeHall(const fs::path& tree) {
        const fs::path def = tree / "ROOMS" / "hall.def";
        const Bytes bytes = test::ReadFileBytes(def);
        std::string text(bytes.begin(), bytes.end());
        text.replace(text.find("{ 232, 36, 284, 125,"), 20, "{ 236, 36, 288, 125,");
        test::WriteFileText(def, text);
        TTImage image = ReadTT(tree / "ROOMS" / "hall.tt");
        for (int y = 20; y < 30; ++y)
            for (int x = 10; x < 20; ++x) image.Pixels[static_cast<std::size_t>(y * image.Header.Width + x)] = 7;
        test::WriteFileBytes(tree / "ROOMS" / "hall.tt", EncodeTT(image).Value());
    }

    static TTImage ReadTT(const fs::path& file) {
        MemoryInput input(file.string(), test::ReadFileBytes(file));
        TTImage image;
        EXPECT_EQ(ReadTTImage(input, image), HeaderVerdict::kValid);
        return image;
    }

    std::string MakeHallMod() {
        const fs::path changed = Extracted("changed");
        for (const char* other : {"ROOMS/hallwalk.cod", "ROOMS/tower.def", "GLOBAL/gfx/walker.ss", "GLOBAL/art/tower.tt"})
            fs::remove(changed / other);
        ChangeHall(changed);
        const std::string mod = (Work() / "hall.thmod").string();
        const test::RunResult run = Tharn({"mod", "make", Hash(), Game().string(), changed.string(), "-o", mod});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return mod;
    }
};

const char* const kHallLines =
    "changed ROOMS/hall.def: scene: hotspot 1 \"door\": moved by (+4, +0)\n"
    "changed ROOMS/hall.tt: TT 320x200: 100 pixels changed in (10, 20)-(19, 29)\n";

TEST_F(DiffCommandTest, TheGameAgainstItselfOrItsExtractedTreePrintsNothing) {
    const fs::path tree = Extracted("tree");
    const std::vector<std::vector<std::string>> pairs = {
        {Hash(), Hash()}, {Hash(), tree.string()}, {tree.string(), Hash()}, {tree.string(), tree.string()}};
    for (const std::vector<std::string>& pair : pairs) {
        const test::RunResult run = Tharn({"diff", pair[0], pair[1]});
        EXPECT_EQ(run.exit_status, 0) << pair[0] << " " << pair[1] << ": " << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(DiffCommandTest, AModOverTheGameGivesExactlyItsEntries) {
    const std::string mod = MakeHallMod();
    const test::RunResult run = Tharn({"diff", Hash(), Hash() + "+" + mod});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kHallLines);
    // The same as the tree the mod was made of, read from its folder.
    const test::RunResult tree = Tharn({"diff", Hash(), (Work() / "changed").string()});
    const std::string removed_lines =
        "removed GLOBAL/art/tower.tt (351056 bytes)\nremoved GLOBAL/gfx/walker.ss (5140 bytes)\n";
    EXPECT_EQ(tree.out, removed_lines + kHallLines + "removed ROOMS/hallwalk.cod (64004 bytes)\n"
                                                     "removed ROOMS/tower.def (964 bytes)\n");
    // The mod against itself, and the modded game against the tree it was
    // made of, as far as the tree goes: nothing.
    EXPECT_EQ(Tharn({"diff", Hash() + "+" + mod, Hash() + "+" + mod}).exit_status, 0);
    // The other way round: the old values are the mod's.
    const test::RunResult back = Tharn({"diff", Hash() + "+" + mod, Hash()});
    EXPECT_EQ(back.out,
              "changed ROOMS/hall.def: scene: hotspot 1 \"door\": moved by (-4, +0)\n"
              "changed ROOMS/hall.tt: TT 320x200: 100 pixels changed in (10, 20)-(19, 29)\n");
}

TEST_F(DiffCommandTest, JsonHoldsWhatTheLinesSay) {
    const std::string mod = MakeHallMod();
    const std::string modded = Hash() + "+" + mod;
    const test::RunResult run = Tharn({"diff", Hash(), modded, "--json"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["a"], Hash());
    EXPECT_EQ(document["b"], modded);
    ASSERT_EQ(document["entries"].size(), 2u);
    const nlohmann::json& def = document["entries"][0];
    EXPECT_EQ(def["name"], "ROOMS/hall.def");
    EXPECT_EQ(def["change"], "changed");
    EXPECT_EQ(def["kind"], "scene");
    EXPECT_EQ(def["scene"]["hotspots"][0]["name"], "door");
    EXPECT_EQ(def["scene"]["hotspots"][0]["moved"], nlohmann::json::parse("[4, 0]"));
    const nlohmann::json& tt = document["entries"][1];
    EXPECT_EQ(tt["kind"], "TT");
    EXPECT_EQ(tt["pictures"][0]["pixels_changed"], 100);
    EXPECT_EQ(tt["pictures"][0]["box"], nlohmann::json::parse("[10, 20, 19, 29]"));
    EXPECT_TRUE(tt["pictures"][0]["diff_png"].is_null());
    // No difference: an empty list, status 0.
    const test::RunResult same = Tharn({"diff", Hash(), Hash(), "--json"});
    EXPECT_EQ(same.exit_status, 0);
    EXPECT_EQ(nlohmann::json::parse(same.out)["entries"].size(), 0u);
}

// The picture of the changed TT: the new picture at (1, 1) with the ring
// of pixels around the changed square in a colour neither picture shows,
// the old picture 10 pixels to the right of the new one, the rest of one
// background colour.
TEST_F(DiffCommandTest, TheDifferencePictureIsTheNewOneOutlinedBesideTheOld) {
    const std::string mod = MakeHallMod();
    const test::RunResult run = Tharn({"diff", Hash(), Hash() + "+" + mod, "-o", "out", "--json"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(test::ListTree(Work() / "out"), (std::vector<std::string>{"ROOMS/", "ROOMS/hall.tt.diff.png"}));
    EXPECT_EQ(nlohmann::json::parse(run.out)["entries"][1]["pictures"][0]["diff_png"], "out/ROOMS/hall.tt.diff.png");

    const TTImage old_image = ReadTT(Extracted("tree") / "ROOMS" / "hall.tt");
    const TTImage new_image = ReadTT(Work() / "changed" / "ROOMS" / "hall.tt");
    const DecodedPNG png = DecodePNG(test::ReadFileBytes(Work() / "out" / "ROOMS" / "hall.tt.diff.png"));
    ASSERT_TRUE(png.Decoded()) << png.reason;
    const int width = 320, height = 200;
    ASSERT_EQ(png.header.width, static_cast<std::uint32_t>(1 + width + 1 + 8 + 1 + width + 1));
    ASSERT_EQ(png.header.height, static_cast<std::uint32_t>(height + 2));
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &png.rgba[4 * (static_cast<std::size_t>(y) * png.header.width + static_cast<std::size_t>(x))];
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    };
    const auto colour = [](const TTImage& image, int x, int y) {
        TPalette palette = image.Header.Palette;
        ScalePalette(palette);
        const std::uint8_t* entry = &palette[4 * std::size_t{image.Pixels[static_cast<std::size_t>(y * 320 + x)]}];
        return (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
    };
    const std::uint32_t outline = pixel(1 + 9, 1 + 19);
    const std::uint32_t background = pixel(0, 0);
    std::set<std::uint32_t> shown;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shown.insert(colour(old_image, x, y)), shown.insert(colour(new_image, x, y));
    EXPECT_FALSE(shown.contains(outline));
    EXPECT_NE(outline, background);
    const int old_left = 1 + width + 1 + 8 + 1;
    for (int y = 0; y < height + 2; ++y) {
        for (int x = 0; x < static_cast<int>(png.header.width); ++x) {
            const int nx = x - 1, ny = y - 1, ox = x - old_left;
            std::uint32_t expected = background;
            if (nx >= 0 && nx < width && ny >= 0 && ny < height) expected = colour(new_image, nx, ny);
            if (ox >= 0 && ox < width && ny >= 0 && ny < height) expected = colour(old_image, ox, ny);
            const bool ring = nx >= 9 && nx <= 20 && ny >= 19 && ny <= 30 && !(nx >= 10 && nx <= 19 && ny >= 20 && ny <= 29);
            if (ring) expected = outline;
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(DiffCommandTest, ASceneThatDoesNotParseOnOneSideIsNamedOnItsLine) {
    const fs::path tree = Extracted("tree");
    const fs::path def = tree / "ROOMS" / "hall.def";
    Bytes bytes = test::ReadFileBytes(def);
    bytes[11] = '4';  // scenefile v4_00
    test::WriteFileBytes(def, bytes);
    const test::RunResult run = Tharn({"diff", Hash(), tree.string()});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.out, "changed ROOMS/hall.def: 1288 bytes, first difference at byte 11; B: Error parsing "
                       "ROOMS/hall.def.\n");
    const test::RunResult reversed = Tharn({"diff", tree.string(), Hash()});
    EXPECT_EQ(reversed.out, "changed ROOMS/hall.def: 1288 bytes, first difference at byte 11; A: Error parsing "
                            "ROOMS/hall.def.\n");
}

// Mods whose mod.json lies about an entry's new size are refused as mod
// apply refuses them, naming the mod: trouble, nothing compared.
TEST_F(DiffCommandTest, ModsThatLieAboutSizesAreRefusedByName) {
    const std::string good = MakeHallMod();
    const Result<LoadedMod> loaded = ReadModFile(good);
    ASSERT_TRUE(loaded.Ok()) << loaded.Reason();
    const auto lying = [&](std::int64_t new_size) {
        ModPackage package = loaded.Value().package;
        std::vector<Bytes> members;
        for (std::size_t i = 0; i < package.entries.size(); ++i) members.push_back(loaded.Value().Member(i).Value());
        package.entries[1].new_size = new_size;
        return ModFileBytes(package, members);
    };
    const std::int64_t real_size = loaded.Value().package.entries[1].new_size;
    for (const std::int64_t size : {real_size - 1, real_size + 1, std::int64_t{1} << 40}) {
        const fs::path file = Work() / "lying.thmod";
        test::WriteFileBytes(file, lying(size));
        const test::RunResult run = Tharn({"diff", Hash(), Hash() + "+" + file.string()});
        EXPECT_EQ(run.exit_status, 2) << size;
        EXPECT_EQ(run.out, "") << size;
        EXPECT_EQ(run.err.rfind("tharn: " + file.string() + ": ", 0), 0u) << size << ": " << run.err;
    }
}

TEST_F(DiffCommandTest, TenThousandChangedEntriesAreOneLineEach) {
    for (const char* side : {"a", "b"}) {
        for (int i = 0; i < 10000; ++i) {
            const fs::path file = Work() / side / ("dir" + std::to_string(i % 10)) / ("file" + std::to_string(i) + ".bin");
            if (i % 10 == 0 || i < 10) fs::create_directories(file.parent_path());
            test::WriteFileText(file, std::string(side) + std::to_string(i));
        }
    }
    const test::RunResult run = Tharn({"diff", "a", "b"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 10000);
    EXPECT_NE(run.out.find("changed dir3/file4243.bin: 5 bytes, first difference at byte 0\n"), std::string::npos);
}

// A side whose archive is missing: the entries that are there are
// compared, each one that is not is named on standard error, status 2.
TEST_F(DiffCommandTest, AnEntryThatCannotBeReadIsTroubleAndTheRestGoesOn) {
    fs::create_directory(Work() / "broken");
    for (const char* name : {"tharn.has", "ROOMS.HAG"}) fs::copy_file(Game() / name, Work() / "broken" / name);
    const fs::path tree = Extracted("tree");
    ChangeHall(tree);
    const test::RunResult run = Tharn({"diff", "broken/tharn.has", tree.string()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, kHallLines);
    // One line per entry of the missing archive, naming the side and the
    // entry, then the catalogue's reason.
    const std::size_t second = run.err.find('\n') + 1;
    EXPECT_EQ(run.err.rfind("tharn: broken/tharn.has: GLOBAL/art/tower.tt: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("tharn: broken/tharn.has: GLOBAL/gfx/walker.ss: ", second), second) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    const test::RunResult missing = Tharn({"diff", "nothing.has", Hash()});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_EQ(missing.err.rfind("tharn: nothing.has: ", 0), 0u) << missing.err;
}

TEST_F(DiffCommandTest, ArchivesElsewhereAndUsageErrors) {
    fs::create_directory(Work() / "hash");
    fs::copy_file(Game() / "tharn.has", Work() / "hash" / "tharn.has");
    EXPECT_EQ(Tharn({"diff", "hash/tharn.has", Hash(), "--archives-a", Game().string()}).exit_status, 0);
    const fs::path tree = Extracted("tree");
    const test::RunResult folder = Tharn({"diff", tree.string(), Hash(), "--archives-a", Game().string()});
    EXPECT_EQ(folder.exit_status, 64);
    EXPECT_EQ(folder.err, "tharn: --archives-a is for a game, and " + tree.string() +
                              " is a folder\nSee 'tharn help diff'.\n");
    EXPECT_EQ(Tharn({"diff", Hash()}).exit_status, 64);
}

}  // namespace
}  // namespace tharn
