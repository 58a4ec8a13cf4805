// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "extract/Extract.h"

namespace tharn {
namespace {

THashEntry Entry(const std::string& file_name, int sct, int used, std::int32_t file_ofs, std::int32_t file_size,
                 std::int32_t entry_ofs) {
    THashEntry entry;
    entry.FileName = StoredName::FromText(file_name);
    entry.Sct = static_cast<std::uint8_t>(sct);
    entry.Used = static_cast<std::uint8_t>(used);
    entry.FileOfs = file_ofs;
    entry.FileSize = file_size;
    entry.EntryOfs = entry_ofs;
    return entry;
}

struct RowCase {
    std::uint64_t real_ofs;
    THashEntry entry;
    std::string row;
};

TEST(EntryRowTest, ColumnsEndUnderTheirHeadings) {
    const RowCase cases[] = {
        {4, Entry("NAME", 1, 1, 512, 789, 0), "       4        0   1       512      789 NAME"},
        // "/" is shown as stored; only the output file replaces it.
        {51, Entry("gfx/room.tt", 0, 1, 0, 0, 3), "      51        3   0         0        0 gfx/room.tt"},
        // Empty slots show their numbers and no name; any non-zero Used is used.
        {98, Entry("HIDDEN", 2, 0, 7, 8, 9), "      98        9   2         7        8 <deleted entry>"},
        {98, Entry("X", 2, 0xFF, 7, 8, 9), "      98        9   2         7        8 X"},
        // Sct as 0 to 255, the others signed.
        {145, Entry("N", 255, 1, -1, -20480, -5), "     145       -5 255        -1   -20480 N"},
        // Numbers that fill their columns exactly.
        {99999999, Entry("F", 100, 1, 999999999, 99999999, 99999999),
         "99999999 99999999 100 999999999 99999999 F"},
        // Longer numbers are written whole and push the row along.
        {100000000000, Entry("L", 0, 1, INT32_MIN, INT32_MIN, INT32_MIN),
         "100000000000 -2147483648   0 -2147483648 -2147483648 L"},
        // A name of 33 bytes, and an empty name.
        {4, Entry(std::string(33, 'Z'), 1, 1, 1, 1, 1), "       4        1   1         1        1 " + std::string(33, 'Z')},
        {4, Entry("", 1, 1, 1, 1, 1), "       4        1   1         1        1 "},
    };
    for (const RowCase& c : cases) EXPECT_EQ(FormatEntryRow(c.real_ofs, c.entry), c.row);
}

}  // namespace
}  // namespace tharn
