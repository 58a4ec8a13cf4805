// SPDX-License-Identifier: MIT
// The catalogue as records, JSON and aligned rows, over hash files built by
// the writer.
#include "archive/HagListing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "formats/HashWriter.h"

namespace tharn {
namespace {

// Builds a small catalogue in memory, turns it into the kind of set a loaded hash file gives, and
// compares the listing's JSON and text rows with exact results. Sample puts one empty slot between
// two files, and SetOf copies the slots, their positions and the archive names without touching
// the disk. Some tests then change the set's slots or names before ListEntries turns it into
// records for ListingJson or ListingLines.
HagSet SetOf(const HagCatalogue& catalogue) {
    HagSet set;
    set.hash_bytes = catalogue.HashFileBytes();
    set.slots.clear();
    // Slots of 47 bytes follow a four-byte count in the hash file, so slot 2 gets position 4 + 47
    // * 2 = 98.
    for (std::size_t i = 0; i < catalogue.Slots().size(); ++i)
        set.slots.push_back(HashEntrySlot{4 + 47 * i, catalogue.Slots()[i]});
    for (const auto& archive : catalogue.Archives()) set.archives[archive.Number] = archive.FileName;
    return set;
}

// The first file fills bytes 0 to 9 of the archive, so the second starts at offset 10. The tests
// rely on the empty slot being slot 1.
HagCatalogue Sample() {
    HagCatalogue catalogue;
    catalogue.AddArchive(1, "ROOMS.DAT");
    catalogue.AddFile(1, "hall.def", std::vector<std::uint8_t>(10, 1));
    THashEntry left_over;
    // The empty slot keeps a name, an archive and a size, so the tests can tell whether a listing
    // shows these remains.
    left_over.FileName = StoredName::FromText("old.tt");
    left_over.Sct = 1;
    left_over.FileSize = 7;
    catalogue.AddEmptySlot(left_over);
    catalogue.AddFile(1, "gfx\\B\xC4R.tt", std::vector<std::uint8_t>(300, 2), 77);
    return catalogue;
}

TEST(HagListingTest, JsonHasOneObjectPerUsedEntry) {
    const HagSet set = SetOf(Sample());
    // Slot numbers are table positions, so the second object says 2 although the empty slot 1 is
    // left out.
    EXPECT_EQ(ListingJson(ListEntries(set, false), false),
              "[{\"slot\":0,\"archive\":\"ROOMS.HAG\",\"number\":1,\"name\":\"hall.def\",\"offset\":0,\"size\":10,"
              "\"entry_ofs\":0},"
              "{\"slot\":2,\"archive\":\"ROOMS.HAG\",\"number\":1,\"name\":\"gfx\\\\B\xC3\x84R.tt\",\"offset\":10,"
              "\"size\":300,\"entry_ofs\":77}]");
}

TEST(HagListingTest, AllAddsEmptySlotsAndUsed) {
    const nlohmann::json listed = nlohmann::json::parse(ListingJson(ListEntries(SetOf(Sample()), true), true));
    ASSERT_EQ(listed.size(), 3u);
    for (const auto& object : listed) EXPECT_TRUE(object.contains("used"));
    EXPECT_EQ(listed[1]["used"], false);
    EXPECT_EQ(listed[1]["name"], "old.tt");
    EXPECT_EQ(listed[1]["size"], 7);
    EXPECT_EQ(listed[2]["used"], true);
}

TEST(HagListingTest, ArchiveWithoutRecordIsNull) {
    HagSet set = SetOf(Sample());
    set.slots[0].entry.Sct = 12;  // no slot in the table
    set.slots[2].entry.Sct = 3;   // a slot no record set
    const nlohmann::json listed = nlohmann::json::parse(ListingJson(ListEntries(set, false), false));
    EXPECT_TRUE(listed[0]["archive"].is_null());
    EXPECT_EQ(listed[0]["number"], 12);
    // The list leaves out the empty slot 1, so listed[1] is slot 2.
    EXPECT_TRUE(listed[1]["archive"].is_null());
}

TEST(HagListingTest, ArchiveNamesAreWindows1252InUtf8) {
    HagSet set = SetOf(Sample());
    set.archives[1] = "R\xC4UME.HAG";
    const nlohmann::json listed = nlohmann::json::parse(ListingJson(ListEntries(set, false), false));
    EXPECT_EQ(listed[0]["archive"], "R\xC3\x84UME.HAG");
}

TEST(HagListingTest, RowsAreAlignedPerColumn) {
    // The rows show a fixed text instead of the name left in the empty slot, but keep its size of
    // 7. The Archive column is as wide as ROOMS.HAG, its longest cell.
    const std::vector<std::string> lines = ListingLines(ListEntries(SetOf(Sample()), true));
    const std::vector<std::string> expected = {
        "Slot  Archive    Offset  Size  Name",
        "   0  ROOMS.HAG       0    10  hall.def",
        "   1  ROOMS.HAG       0     7  <empty slot>",
        "   2  ROOMS.HAG      10   300  gfx\\B\xC3\x84R.tt",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace tharn
