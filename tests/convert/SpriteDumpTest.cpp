// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "convert/SpriteDump.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Checks two helpers of the sprite dump without writing a file: the padding of numbers with zeros,
// and the recognition of an SS file from its first eight bytes. Both tests walk a table of inputs
// and results, and the header test puts each input through CheckSSHeader and then ExamineSSHeader,
// which have to agree.
TEST(PadNumberTest, PutsZerosInFrontUpToTheDigitCount) {
    struct Case {
        std::int32_t number;
        std::uint8_t digits;
        const char* text;
    };
    // The digit count is a minimum: 5 with 3 digits gives "005", but 123 with 2 stays "123".
    for (const Case& c : {Case{0, 1, "0"}, Case{0, 0, "0"}, Case{5, 3, "005"}, Case{42, 2, "42"},
                          Case{123, 2, "123"}, Case{99, 3, "099"}, Case{2147483647, 1, "2147483647"}})
        EXPECT_EQ(PadNumber(c.number, c.digits), c.text) << c.number << " with " << int{c.digits};
}

TEST(CheckSSHeaderTest, NeedsEightBytesBeginningWithTheMagic) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The s suffix keeps the zero bytes in the strings, so the third case is really 7 bytes long,
    // one too few.
    for (const Case& c : {Case{"SS4M\xff\xff\xff\xff"s, true}, Case{"SS4M\0\0\0\0LAP "s, true},
                          Case{"SS4M\0\0\0"s, false}, Case{"SS4m\0\0\0\0"s, false}, Case{"SS  \0\0\0\0"s, false},
                          Case{""s, false}}) {
        MemoryInput input("f.ss", test::ToBytes(c.bytes));
        EXPECT_EQ(CheckSSHeader(input), c.valid) << testing::PrintToString(c.bytes);
        if (c.valid) {
            EXPECT_EQ(input.Position(), 8u);
        }
        // An SS file is never too large at its header.
        std::array<std::uint8_t, kSSFileHeaderSize> header{};
        // After a valid check the input stands at 8, the very end of the first case, so this
        // passes only if the header is read from the start again.
        EXPECT_EQ(ExamineSSHeader(input, header),
                  c.valid ? HeaderVerdict::kValid : HeaderVerdict::kNotThisFormat);
        if (c.valid) {
            EXPECT_EQ(std::string(header.begin(), header.end()), c.bytes.substr(0, 8));
        }
    }
}

}  // namespace
}  // namespace tharn
