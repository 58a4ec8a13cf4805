// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "viewer/MinimizeName.h"

namespace tharn {
namespace {

// Checks how a path is shortened to a caption that fits a width limit. Each ShortenCase goes to
// MinimizeName with a measure that counts one unit per byte, so limits can be checked by counting
// characters. The expected captions drop leading folders step by step and end at the bare file
// name.
int OnePixelPerByte(std::string_view text) { return static_cast<int>(text.size()); }

struct ShortenCase {
    const char* file_name;
    int limit;
    const char* caption;
};

// GoogleTest finds this overload through the namespace of ShortenCase and uses it to print a
// parameter readably.
void PrintTo(const ShortenCase& shorten, std::ostream* out) { *out << shorten.file_name << " within " << shorten.limit; }

class MinimizeNameTest : public testing::TestWithParam<ShortenCase> {};

TEST_P(MinimizeNameTest, UsesTheFirstFormThatFits) {
    const ShortenCase& shorten = GetParam();
    EXPECT_EQ(MinimizeName(shorten.file_name, shorten.limit, OnePixelPerByte), shorten.caption)
        << shorten.file_name << " within " << shorten.limit;
}

// The limit is inclusive: the full path is 26 bytes and stays whole at 26, while at 25 the 24-byte
// form is used. The bare name is the last resort, returned even at limit 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, MinimizeNameTest,
    testing::Values(ShortenCase{"/games/data/rooms/hall.def", 26, "/games/data/rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 25, "/.../data/rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 23, "/.../rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 18, "/.../hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 12, ".../hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 11, "hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 0, "hall.def"},
                    ShortenCase{"rooms/big/hall.def", 17, ".../big/hall.def"},
                    ShortenCase{"rooms/big/hall.def", 15, ".../hall.def"},
                    ShortenCase{"rooms/big/hall.def", 11, "hall.def"},
                    ShortenCase{"/hall.def", 8, "hall.def"},
                    ShortenCase{"hall.def", 1, "hall.def"},
                    ShortenCase{"/.a/b/c.def", 10, "/.../c.def"}));

}  // namespace
}  // namespace tharn
