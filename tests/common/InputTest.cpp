// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/MemoryInput.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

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
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 11));
    input->Seek(5);
    EXPECT_EQ(input->ReadByte(), bytes[5]);
    input->Seek(199999);
    EXPECT_EQ(input->ReadByte(), bytes[199999]);
    EXPECT_EQ(input->ReadByte(), -1);
    EXPECT_EQ(input->Remaining(), 0u);
    input->Seek(300000);
    EXPECT_TRUE(input->AtEnd());
    input->Close();
}

TEST(InputTest, DirectoriesAndMissingFilesDoNotOpen) {
    test::TempDir dir;
    EXPECT_FALSE(FileInput::Open(dir.Path().string()));
    EXPECT_FALSE(FileInput::Open((dir / "missing").string()));
}

}  // namespace
}  // namespace tharn
