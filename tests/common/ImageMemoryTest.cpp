// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ImageMemory.h"

namespace tharn {
namespace {

// Builds image buffers of several sizes and checks their contents, size, alignment and survival of
// a move, then checks that the vector variant is zeroed too. The sizes stand on both sides of 4
// MiB, from which 2 MiB alignment is expected instead of 4096 bytes.
class ImageMemoryTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ImageMemoryTest, IsZeroFilledAlignedAndWholeWritable) {
    const std::size_t bytes = GetParam();
    ImageMemory memory(bytes);
    // Even a size of 0 must give a non-null pointer.
    ASSERT_NE(memory.data(), nullptr);
    EXPECT_EQ(memory.size(), bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.data()) % 4096, 0u);
    if (bytes >= 4 * 1024 * 1024) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.data()) % (2 * 1024 * 1024), 0u);
    }
    EXPECT_TRUE(std::all_of(memory.data(), memory.data() + bytes, [](std::uint8_t b) { return b == 0; }));
    // Has to follow the zero check. It touches the whole buffer, so memory shorter than its stated
    // size can show up here.
    std::fill(memory.data(), memory.data() + bytes, std::uint8_t{0xAB});
    ImageMemory moved(std::move(memory));
    EXPECT_EQ(moved.size(), bytes);
    // For 0 bytes the index would wrap around to the largest size_t.
    if (bytes > 0) {
        EXPECT_EQ(moved.data()[bytes - 1], 0xAB);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageMemoryTest,
                         testing::Values(0, 1, 4097, 4 * 1024 * 1024 - 1, 4 * 1024 * 1024, 16 * 1024 * 1024 + 5));

TEST(ImageVectorTest, IsZeroFilledOfTheSize) {
    for (std::size_t bytes : {std::size_t{0}, std::size_t{100}, std::size_t{5 * 1024 * 1024 + 3}}) {
        std::vector<std::uint8_t> image = MakeImageVector(bytes);
        EXPECT_EQ(image.size(), bytes);
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

}  // namespace
}  // namespace tharn
