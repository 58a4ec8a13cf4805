// SPDX-License-Identifier: MIT
// Reading a hash file whole: the set a writer made, and hostile files that
// must fail as checked failures without allocating for what they claim.
#include "archive/HagSet.h"

#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "formats/HashWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::Bytes;

// Writes hash files to a temporary folder and reads them with LoadHagSet. One test takes its file
// from HagCatalogue and expects the slots, their positions, the archive names and the raw bytes
// back; the other writes files that are too short or have an impossible count and expects a
// CheckedError that names the file.
TEST(HagSetTest, ReadsTheWritersSet) {
    HagCatalogue catalogue;
    catalogue.AddArchive(4, "GLOBAL.DAT");
    catalogue.AddFile(4, "gfx/a.ss", {1, 2, 3}, 9);
    catalogue.AddEmptySlot();
    test::TempDir dir;
    test::WriteFileBytes(dir / "t.has", catalogue.HashFileBytes());
    const HagSet set = LoadHagSet((dir / "t.has").string());
    ASSERT_EQ(set.slots.size(), 2u);
    EXPECT_EQ(set.slots[0].entry, catalogue.Slots()[0]);
    // The second slot starts at byte 51, after the four-byte count and one slot of 47 bytes.
    EXPECT_EQ(set.slots[1].real_ofs, 4u + 47u);
    EXPECT_EQ(set.ArchiveName(4), "GLOBAL.HAG");
    EXPECT_EQ(set.ArchiveName(3), std::nullopt);
    EXPECT_EQ(set.ArchiveName(200), std::nullopt);
    EXPECT_EQ(set.hash_bytes, catalogue.HashFileBytes());
}

TEST(HagSetTest, HostileFilesAreCheckedFailures) {
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    };
    // This count would need about 100 GB of slots, while the 100 bytes of the file hold the count
    // and two slots at most.
    Bytes huge_count;
    PutI32(huge_count, 0x7FFFFFFF);
    huge_count.resize(100, 0);
    Bytes negative_count;
    PutI32(negative_count, -5);
    negative_count.resize(100, 0);
    // One slot needs 4 + 47 = 51 bytes, so the file with just a count fails at its table, while
    // the empty file fails before that, at the count.
    const Case cases[] = {
        {"empty", {}, kUnexpectedEndOfFile},
        {"count only", {1, 0, 0, 0}, "too short for its entry table"},
        {"a count far beyond the file", huge_count, "too short for its entry table"},
        {"a negative count", negative_count, nullptr},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        test::WriteFileBytes(dir / "t.has", c.file);
        try {
            LoadHagSet((dir / "t.has").string());
            ADD_FAILURE() << c.what << ": read";
        } catch (const CheckedError& error) {
            EXPECT_EQ(error.File(), (dir / "t.has").string()) << c.what;
            // A null reason leaves the wording open; the exception type and the file name are
            // still checked.
            if (c.reason != nullptr) {
                EXPECT_EQ(error.Reason(), c.reason) << c.what;
            }
        }
    }
    EXPECT_THROW(LoadHagSet((dir / "missing.has").string()), CheckedError);
}

}  // namespace
}  // namespace tharn
