// SPDX-License-Identifier: MIT
// Which bytes of an archive its table uses and where each lands once the
// unused ones are left out: a table of small tables, each slot's place read
// by eye.
#include "archive/ArchiveUse.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Builds small in-memory tables from plain slot rows and checks which bytes of a 100-byte archive
// 0 ArchiveUse counts as used, and where offsets move once the gaps close. A UseCase row goes
// through Slots into ArchiveUse::Of, and the results are compared with ranges worked out by hand.
// Ranges are half-open, so {0, 10} holds bytes 0 to 9. A separate test feeds in used entries that
// do not fit and expects a refusal naming the entry.
struct Slot {
    std::uint8_t number;
    bool used;
    std::int32_t offset;
    std::int32_t size;
};

std::vector<HashEntrySlot> Slots(const std::vector<Slot>& slots) {
    std::vector<HashEntrySlot> table;
    for (const Slot& slot : slots) {
        HashEntrySlot entry;
        // The name is the slot's position, e0, e1 and so on, which lets a refusal be traced back
        // to its row.
        entry.entry.FileName = StoredName::FromText("e" + std::to_string(table.size()));
        entry.entry.Sct = slot.number;
        entry.entry.Used = slot.used ? 1 : 0;
        entry.entry.FileOfs = slot.offset;
        entry.entry.FileSize = slot.size;
        table.push_back(entry);
    }
    return table;
}

struct UseCase {
    const char* what;
    std::vector<Slot> slots;  // of archive 0 unless said, in an archive of 100 bytes
    std::vector<ByteRange> kept;
    // Equals used_end when no gap lies before it, as in the fully used table (100 and 100); a
    // table whose first used byte is 20 has its hole at 0.
    std::uint64_t first_hole;
    // Can lie past the last kept byte: the zero-length entry at 70 gives 70 although the kept
    // bytes stop at 10.
    std::uint64_t used_end;
    // An offset moves down by the unused bytes before it. With {0, 10} and {50, 90} kept, 60 lands
    // on 20, and 30, inside the gap, lands on 10, where the next kept byte goes.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> landings;  // offset -> compacted offset
};

void PrintTo(const UseCase& c, std::ostream* out) { *out << c.what; }

class ArchiveUseTest : public testing::TestWithParam<UseCase> {};

TEST_P(ArchiveUseTest, KeepsTheUsedBytesInOrder) {
    const UseCase& c = GetParam();
    const Result<ArchiveUse> use = ArchiveUse::Of(Slots(c.slots), 0, 100);
    ASSERT_TRUE(use) << use.Reason();
    EXPECT_EQ(use.Value().Kept(), c.kept);
    EXPECT_EQ(use.Value().FirstHole(), c.first_hole);
    EXPECT_EQ(use.Value().UsedEnd(), c.used_end);
    std::uint64_t kept_size = 0;
    for (const ByteRange& range : c.kept) kept_size += range.end - range.begin;
    EXPECT_EQ(use.Value().KeptSize(), kept_size);
    for (const auto& [offset, landed] : c.landings) EXPECT_EQ(use.Value().CompactedOffset(offset), landed) << offset;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ArchiveUseTest,
    testing::Values(
        UseCase{"everything used", {{0, true, 0, 60}, {0, true, 60, 40}}, {{0, 100}}, 100, 100, {{60, 60}, {100, 100}}},
        UseCase{"a reverted tail", {{0, true, 0, 60}}, {{0, 60}}, 60, 60, {{30, 30}, {60, 60}, {90, 60}}},
        UseCase{"a hole in the middle and overlapping data",
                {{0, true, 0, 10}, {0, true, 50, 20}, {0, true, 60, 30}},
                {{0, 10}, {50, 90}},
                10,
                90,
                {{5, 5}, {10, 10}, {30, 10}, {50, 10}, {60, 20}, {89, 49}, {95, 50}}},
        UseCase{"nothing used at the start", {{0, true, 20, 10}}, {{20, 30}}, 0, 30, {{0, 0}, {20, 0}, {25, 5}}},
        UseCase{"an empty slot's data inside the archive stay, outside they keep nothing",
                {{0, true, 0, 10}, {0, false, 40, 10}, {0, false, 95, 10}, {0, false, -4, 2}},
                {{0, 10}, {40, 50}},
                10,
                50,
                {{40, 10}}},
        UseCase{"other archives' entries do not count", {{1, true, 0, 100}, {0, true, 10, 10}}, {{10, 20}}, 0, 20, {}},
        UseCase{"a zero-length entry keeps no byte but bounds a cut",
                {{0, true, 0, 10}, {0, true, 70, 0}},
                {{0, 10}},
                10,
                70,
                {{70, 10}}},
        UseCase{"touching ranges are one", {{0, true, 0, 10}, {0, true, 10, 10}}, {{0, 20}}, 20, 20, {}}));

TEST(ArchiveUseRefusalTest, AUsedEntryOutsideTheArchiveIsRefusedByName) {
    // 90 + 20 passes 100, -1 starts too early, a size of -1 is no length, and 101 is past the end
    // even with no bytes to hold.
    for (const Slot& slot : {Slot{0, true, 90, 20}, Slot{0, true, -1, 5}, Slot{0, true, 5, -1}, Slot{0, true, 101, 0}}) {
        const Result<ArchiveUse> use = ArchiveUse::Of(Slots({{0, true, 0, 10}, slot}), 0, 100);
        ASSERT_FALSE(use) << slot.offset << " " << slot.size;
        EXPECT_EQ(use.Refused().file, "e1");
        EXPECT_NE(use.Reason().find("reach outside its archive"), std::string::npos) << use.Reason();
    }
}

}  // namespace
}  // namespace tharn
