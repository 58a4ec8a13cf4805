// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "common/CountedNoun.h"

namespace tharn {
namespace {

// One takes the singular, every other count the plural; a negative size
// read from a file is shown as it stands, not wrapped round.
TEST(CountedNounTest, OneIsSingularAndEveryOtherCountPlural) {
    EXPECT_EQ(Counted(std::size_t{1}, "file", "files"), "1 file");
    EXPECT_EQ(Counted(std::size_t{0}, "file", "files"), "0 files");
    EXPECT_EQ(Counted(std::uint64_t{2}, "entry", "entries"), "2 entries");
    EXPECT_EQ(Counted(std::int32_t{-1}, "byte", "bytes"), "-1 bytes");
    EXPECT_EQ(Counted(std::int64_t{1}, "byte", "bytes"), "1 byte");
    EXPECT_EQ(SizeChange(2, 1), "2 -> 1 byte");
}

}  // namespace
}  // namespace tharn
