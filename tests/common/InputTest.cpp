// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Checks that memory, file and slice inputs share one reading contract: a short read returns a
// count, an exact read throws, and a seek past the end is allowed while a negative one is not. The
// data comes from this helper, whose byte i is i * 7 modulo 256, so a read displaced by less than
// 256 bytes gives different values. Slices are compared with the same range of the base's bytes,
// first over memory and then over a file and another slice.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

TEST(InputTest, ShortReadIsACountAndExactReadThrows) {
    MemoryInput input("mem", {1, 2, 3});
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(input.ReadSome(buffer, 8), 3u);
    EXPECT_TRUE(input.AtEnd());
    input.Seek(1);
    // From position 1 only two bytes are left, so an exact read of three cannot be met.
    EXPECT_THROW(input.ReadExact(buffer, 3), CheckedError);
    EXPECT_THROW(input.Seek(-1), CheckedError);
}

TEST(InputTest, FileReadsAcrossBufferBoundariesAndSeeks) {
    test::TempDir dir;
    auto bytes = Counting(200000);
    test::WriteFileBytes(dir / "f", bytes);
    auto input = FileInput::Open((dir / "f").string());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->Size(), bytes.size());
    std::vector<std::uint8_t> got(100000);
    input->ReadExact(got.data(), 10);
    EXPECT_EQ(input->ReadByte(), bytes[10]);
    input->ReadExact(got.data(), got.size());
    // Ten bytes and then one were consumed before, so this read starts at byte 11. At 100000 bytes
    // it also has to join what is already buffered with what is still in the file.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 11));
    input->Seek(5);
    EXPECT_EQ(input->ReadByte(), bytes[5]);
    input->Seek(199999);
    EXPECT_EQ(input->ReadByte(), bytes[199999]);
    // The end is -1, outside the range 0 to 255 of real bytes, which is why ReadByte gives an int.
    EXPECT_EQ(input->ReadByte(), -1);
    EXPECT_EQ(input->Remaining(), 0u);
    // Seeking beyond the 200000 bytes does not throw; it just leaves the input at its end.
    input->Seek(300000);
    EXPECT_TRUE(input->AtEnd());
    input->Close();
}

TEST(InputTest, DirectoriesAndMissingFilesDoNotOpen) {
    test::TempDir dir;
    EXPECT_FALSE(FileInput::Open(dir.Path().string()));
    EXPECT_FALSE(FileInput::Open((dir / "missing").string()));
}

// Reads everything from the slice's current position to its end, in reads
// of the given size.
std::vector<std::uint8_t> ReadRest(Input& input, std::size_t step) {
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> chunk(step);
    // Only a count of 0 ends the loop, since a read may give fewer bytes than asked. The step must
    // therefore be above 0, or the first read would look like the end.
    for (std::size_t got; (got = input.ReadSome(chunk.data(), chunk.size())) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    return all;
}

struct SliceCase {
    const char* name;
    std::size_t offset, size;
    std::size_t expected_size;  // what the slice really holds of a 200000-byte base
};

// Lets GoogleTest show the case's name in a failure instead of the raw bytes of the struct.
void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.name; }

class SliceInputTest : public testing::TestWithParam<SliceCase> {};

TEST_P(SliceInputTest, ReadsItsPartOfTheBaseAndEndsWhereEitherEnds) {
    const SliceCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = Counting(200000);
    MemoryInput base("archive", bytes);
    SliceInput slice(base, c.offset, c.size, "archive: entry");
    EXPECT_EQ(slice.Name(), "archive: entry");
    EXPECT_EQ(slice.Size(), c.expected_size);
    // The offset is clamped to the base's size first, because an iterator past the end of the
    // vector is undefined. An offset of 250000 gives begin == end, which fits an expected size of
    // 0.
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(c.offset, bytes.size()));
    const std::vector<std::uint8_t> expected(begin, begin + static_cast<std::ptrdiff_t>(c.expected_size));
    // Small reads go through the slice's buffer, large ones straight through.
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{70000}, std::size_t{300000}}) {
        // The same slice serves all step sizes, so each pass must rewind it from the end the last
        // one reached.
        slice.Seek(0);
        EXPECT_EQ(ReadRest(slice, step), expected) << "reads of " << step;
        EXPECT_TRUE(slice.AtEnd());
        EXPECT_EQ(slice.Position(), c.expected_size);
    }
    std::uint8_t one = 0;
    EXPECT_EQ(slice.ReadSome(&one, 1), 0u);
    EXPECT_THROW(slice.ReadExact(&one, 1), CheckedError);
}

// The size is cut to what the base still holds: offset 150000 with size 100000 leaves 200000 -
// 150000 = 50000. The last case guards the arithmetic, as SIZE_MAX - 5 + 100 wraps to 94 and would
// look like an end inside the base.
INSTANTIATE_TEST_SUITE_P(
    Slices, SliceInputTest,
    testing::Values(SliceCase{"Inside", 1000, 5000, 5000}, SliceCase{"AtTheStart", 0, 10, 10},
                    SliceCase{"Empty", 500, 0, 0}, SliceCase{"WholeBase", 0, 200000, 200000},
                    SliceCase{"ReachingBeyondTheBase", 150000, 100000, 50000},
                    SliceCase{"BeyondTheBase", 250000, 10, 0},
                    SliceCase{"OffsetNearTheLargestPosition", std::size_t{1} << 62, 100, 0},
                    SliceCase{"OffsetBeyondEveryPosition", SIZE_MAX - 5, 100, 0}),
    [](const testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

TEST(SliceInputTest, PositionsCountFromTheSliceAndTheBaseIsSoughtBeforeEachRead) {
    MemoryInput base("archive", Counting(1000));
    SliceInput slice(base, 100, 50);
    EXPECT_EQ(slice.Name(), "archive");
    slice.Seek(10);
    // Position 10 of a slice starting at 100 is byte 110 of the base.
    EXPECT_EQ(slice.ReadByte(), static_cast<int>(Counting(1000)[110]));
    EXPECT_EQ(slice.Position(), 11u);
    EXPECT_EQ(slice.Remaining(), 39u);
    base.Seek(900);  // someone reads the base meanwhile
    EXPECT_EQ(base.ReadByte(), static_cast<int>(Counting(1000)[900]));
    // The base now stands at 901, so the slice has to seek it to 100 + 49 = 149 itself before
    // reading.
    slice.Seek(49);
    EXPECT_EQ(slice.ReadByte(), static_cast<int>(Counting(1000)[149]));
    EXPECT_EQ(slice.ReadByte(), -1);  // the slice's end, not the base's
    slice.Seek(60);
    EXPECT_TRUE(slice.AtEnd());
    EXPECT_THROW(slice.Seek(-1), CheckedError);
}

TEST(SliceInputTest, ASliceOfASliceAndOfAFile) {
    test::TempDir dir;
    const std::vector<std::uint8_t> bytes = Counting(300000);
    test::WriteFileBytes(dir / "f", bytes);
    auto file = FileInput::Open((dir / "f").string());
    ASSERT_TRUE(file);
    SliceInput outer(*file, 70000, 200000);
    SliceInput inner(outer, 65536, 100000);
    EXPECT_EQ(inner.Size(), 100000u);
    std::vector<std::uint8_t> got(100000);
    inner.ReadExact(got.data(), got.size());
    // The offsets add up: the inner slice starts at byte 135536 of the file.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 70000 + 65536));
    file->Close();
    // A failed read of the base is the base's failure, raised through the slice.
    inner.Seek(0);
    EXPECT_THROW(inner.ReadByte(), CheckedError);
}

}  // namespace
}  // namespace tharn
