// SPDX-License-Identifier: MIT
// Entries compared in their formats' terms, told as tharn diff's lines: a
// table of changed entries of every kind, damaged ones among them, and two
// sets in memory compared name by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "comparison/DifferenceText.h"
#include "comparison/EntryComparison.h"
#include "formats/CODWriter.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

Bytes Hall() { return test::ReadFileBytes(std::string(THARN_SOURCE_DIR) + "/samples/hall.def"); }

Bytes Replaced(Bytes bytes, const std::string& from, const std::string& to) {
    std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return Bytes(text.begin(), text.end());
}

// An 8 x 4 TT of 4 x 4 tiles, index (x + y) % 4, with the pixels at the
// given places set to 9 and palette entry 2 set as given.
Bytes TT(const std::vector<std::pair<int, int>>& changed = {}, std::uint8_t blue_of_2 = 0) {
    TTPicture picture{8, 4, std::vector<std::uint8_t>(32), {}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) picture.Pixels[static_cast<std::size_t>(y * 8 + x)] = static_cast<std::uint8_t>((x + y) % 4);
    for (const auto& [x, y] : changed) picture.Pixels[static_cast<std::size_t>(y * 8 + x)] = 9;
    picture.Palette[8] = blue_of_2;
    return EncodeTT(picture, 4, 4).Value();
}

// A sprite file of one block whose frames are 2 x 2 pictures of the given
// index each (0 x 0 for a negative one).
Bytes SS(const std::vector<int>& frames, std::uint8_t blue_of_1 = 0) {
    SSContents contents;
    contents.Palette[4] = blue_of_1;
    std::vector<SSFramePicture> sprite;
    for (const int index : frames) {
        if (index < 0) sprite.push_back({0, 0, {}});
        else sprite.push_back({2, 2, std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(index))});
    }
    contents.Sprites.push_back(sprite);
    return EncodeSS(contents).Value();
}

Bytes Cut(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

Bytes COD(std::uint8_t corner) {
    std::vector<std::uint8_t> pixels(6, 2);
    pixels[5] = corner;
    return EncodeCOD(3, 2, pixels).Value();
}

struct ChangeCase {
    const char* name;
    std::string entry;
    Bytes old_bytes;
    Bytes new_bytes;
    std::string line;
};

class EntryChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(EntryChangeTest, IsToldInTheTermsOfItsFormat) {
    const ChangeCase& one = GetParam();
    EXPECT_EQ(DifferenceLine(DescribeChange(one.entry, one.old_bytes, one.new_bytes)), one.line);
}

const ChangeCase kChangeCases[] = {
    {"Other", "GLOBAL/data.bin", Bytes{1, 2, 3, 4}, Bytes{1, 2, 7, 4, 5},
     "changed GLOBAL/data.bin: 4 -> 5 bytes, first difference at byte 2"},
    {"OtherLonger", "GLOBAL/data.bin", Bytes{1, 2}, Bytes{1, 2, 3}, "changed GLOBAL/data.bin: 2 -> 3 bytes, first difference at byte 2"},
    // An empty side has no data to point at: found by the hostile sweep.
    {"EmptyOld", "GLOBAL/data.bin", Bytes{}, Bytes{1}, "changed GLOBAL/data.bin: 0 -> 1 byte, first difference at byte 0"},
    {"EmptySceneInA", "ROOMS/hall.def", Bytes{}, Hall(),
     "changed ROOMS/hall.def: 0 -> 1288 bytes, first difference at byte 0; A: Error parsing ROOMS/hall.def."},
    {"Scene", "ROOMS/hall.def", Hall(), Replaced(Hall(), "{ 232, 36, 284, 125,", "{ 236, 36, 284, 125,"),
     "changed ROOMS/hall.def: scene: hotspot 1 \"door\": moved by (+4, +0), resized by (-4, +0)"},
    {"SceneWrittenOtherwise", "ROOMS/hall.def", Hall(), Replaced(Hall(), "scene: hall", "scene:  hall"),
     "changed ROOMS/hall.def: the same scene, written otherwise: 1288 -> 1289 bytes, first difference at byte 24"},
    // A scene that does not parse on one side is told by its bytes, with the
    // parser's words for the side.
    {"SceneBrokenInB", "ROOMS/hall.def", Hall(), Replaced(Hall(), "scenefile v5_00", "scenefile v4_00"),
     "changed ROOMS/hall.def: 1288 bytes, first difference at byte 11; B: Error parsing ROOMS/hall.def."},
    {"SceneNumeralInA", "ROOMS/hall.def", Replaced(Hall(), "backy: 126", "backy: 99999999999"), Hall(),
     "changed ROOMS/hall.def: 1296 -> 1288 bytes, first difference at byte 98; A: '99999999999' is not a valid "
     "integer value"},
    {"TTPixels", "ROOMS/hall.tt", TT(), TT({{1, 1}, {6, 2}}),
     "changed ROOMS/hall.tt: TT 8x4: 2 pixels changed in (1, 1)-(6, 2)"},
    {"TTPalette", "ROOMS/hall.tt", TT(), TT({}, 5), "changed ROOMS/hall.tt: TT 8x4: palette 1 entry changed"},
    {"TTBrokenInA", "ROOMS/hall.tt", Bytes{1, 2, 3}, TT(),
     "changed ROOMS/hall.tt: 3 -> 1088 bytes, first difference at byte 0; A: not a valid TT file"},
    {"TTCut", "ROOMS/hall.tt", TT(), Cut(TT(), 10),
     "changed ROOMS/hall.tt: 1088 -> 1078 bytes, first difference at byte 1078; B: unexpected end of file"},
    {"COD", "ROOMS/hallwalk.cod", COD(2), COD(4), "changed ROOMS/hallwalk.cod: COD 3x2: 1 pixel changed at (2, 1)"},
    {"SSFrames", "GLOBAL/walker.ss", SS({1, 2, 3}), SS({1, 5, 3, 4}),
     "changed GLOBAL/walker.ss: SS: frame 1: 4 pixels changed in (0, 0)-(1, 1); frame 3 added (2x2)"},
    {"SSFrameEmptied", "GLOBAL/walker.ss", SS({1, 2}), SS({1, -1}),
     "changed GLOBAL/walker.ss: SS: frame 1 2x2 -> 0x0: 4 pixels changed in (0, 0)-(1, 1)"},
    {"SSPaletteOnly", "GLOBAL/walker.ss", SS({1, 2}), SS({1, 2}, 7), "changed GLOBAL/walker.ss: SS: palette 1 entry changed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryChangeTest, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A picture whose colours alone changed is handed to the sink all the same:
// it looks different.
TEST(EntryChangeSinkTest, EveryChangedPictureReachesTheSinkAndNamesWhatItWrote) {
    std::vector<std::string> seen;
    const ChangedPictureSink sink = [&](const std::string& entry, const PictureChange& change, const IndexedPicture&,
                                        const IndexedPicture&) {
        seen.push_back(entry + ":" + std::to_string(change.frame));
        return "out/" + std::to_string(change.frame);
    };
    const EntryDifference palette = DescribeChange("walker.ss", SS({1, 2}), SS({1, 2}, 7), sink);
    EXPECT_EQ(seen, (std::vector<std::string>{"walker.ss:0", "walker.ss:1"}));
    ASSERT_EQ(palette.pictures.size(), 2u);
    EXPECT_EQ(palette.pictures[1].written, "out/1");
    seen.clear();
    // An added frame has no old picture to show beside it.
    DescribeChange("walker.ss", SS({1}), SS({1, 2}), sink);
    EXPECT_TRUE(seen.empty());
}

// Two sets in memory: names of one side only, changed entries in name
// order, and an entry that cannot be opened told as trouble while the rest
// goes on.
EntrySet SetOf(const std::map<std::string, Bytes>& files) {
    EntrySet set;
    for (const auto& [name, bytes] : files) {
        SetEntry entry;
        entry.size = static_cast<std::int64_t>(bytes.size());
        entry.open = [name, bytes]() -> Result<std::unique_ptr<Input>> {
            if (bytes == Bytes{0xDE, 0xAD}) return Refusal{"cannot open archive"};
            return std::unique_ptr<Input>(std::make_unique<MemoryInput>(name, bytes));
        };
        set.emplace(name, std::move(entry));
    }
    return set;
}

TEST(EntrySetComparisonTest, ReportsEachNameInOrderAndGoesOnPastTrouble) {
    const EntrySet old_set = SetOf({{"a.bin", {1}}, {"b.bin", {2}}, {"c.bin", {3}}, {"d.bin", {0xDE, 0xAD}}, {"e.bin", {5}}});
    const EntrySet new_set = SetOf({{"a.bin", {1}}, {"b0.bin", {9, 9}}, {"c.bin", {4}}, {"d.bin", {4}}, {"e.bin", {6}}});
    std::vector<std::string> lines;
    std::vector<std::string> troubles;
    ComparisonOptions options;
    options.jobs = 3;
    options.old_label = "old.has";
    CompareEntrySets(old_set, new_set, options,
                     {[&](EntryDifference d) { lines.push_back(DifferenceLine(d)); },
                      [&](const Refusal& r) { troubles.push_back(r.Message()); }});
    EXPECT_EQ(lines, (std::vector<std::string>{"removed b.bin (1 byte)", "added b0.bin (2 bytes)",
                                               "changed c.bin: 1 byte, first difference at byte 0",
                                               "changed e.bin: 1 byte, first difference at byte 0"}));
    EXPECT_EQ(troubles, (std::vector<std::string>{"old.has: d.bin: cannot open archive"}));
}

TEST(EntrySetComparisonTest, TenThousandChangedEntriesAreEachReported) {
    std::map<std::string, Bytes> old_files;
    std::map<std::string, Bytes> new_files;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "dir" + std::to_string(i % 7) + "/scene" + std::to_string(i) + ".def";
        old_files[name] = Hall();
        new_files[name] = Replaced(Hall(), "backy: 126", "backy: " + std::to_string(i));
    }
    std::size_t changed = 0;
    ComparisonOptions options;
    options.jobs = 4;
    CompareEntrySets(SetOf(old_files), SetOf(new_files), options,
                     {[&](EntryDifference d) { changed += d.scene && d.scene->fields.size() == 1 ? 1 : 0; },
                      [](const Refusal& r) { ADD_FAILURE() << r.Message(); }});
    // scene126 is written otherwise (the same value, the same bytes): not
    // changed at all, so never reported.
    EXPECT_EQ(changed, 9999u);
}

}  // namespace
}  // namespace tharn
