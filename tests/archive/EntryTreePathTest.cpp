// SPDX-License-Identifier: MIT
// The folder levels of a stored name, and the names that would reach outside
// the extraction folder.
#include "archive/EntryTreePath.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Checks TreePathFor against a table of stored names. Each row expects either the folder levels
// and a file, or a refusal with its reason; the single test body chooses by whether refusal is
// set, and the suite at the end supplies the rows. In refused rows the folders and file are not
// looked at.
struct PathCase {
    const char* name;
    std::vector<std::string> folders;  // with file, when accepted
    const char* file;
    const char* refusal;  // nullptr when accepted
};

class TreePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(TreePathTest, SplitsOrRefuses) {
    const PathCase& c = GetParam();
    const auto path = TreePathFor(c.name);
    if (c.refusal != nullptr) {
        // An ASSERT, because std::get on the wrong alternative would throw; stopping here reports
        // the name instead.
        ASSERT_TRUE(std::holds_alternative<PathRefusal>(path)) << c.name;
        EXPECT_EQ(std::get<PathRefusal>(path).reason, c.refusal);
    } else {
        ASSERT_TRUE(std::holds_alternative<TreePath>(path)) << c.name;
        EXPECT_EQ(std::get<TreePath>(path).folders, c.folders);
        EXPECT_EQ(std::get<TreePath>(path).file, c.file);
    }
}

// Several rows mark where a rule ends. "..x" and "y.." pass because only a component that is
// exactly ".." is refused, and "1:x" passes while "x:y" counts as a drive. Both kinds of slash
// separate, so "a\\b/c.x" gives a, b and the file c.x.
INSTANTIATE_TEST_SUITE_P(
    Names, TreePathTest,
    testing::Values(PathCase{"hall.tt", {}, "hall.tt", nullptr},
                    PathCase{"gfx/walker.ss", {"gfx"}, "walker.ss", nullptr},
                    PathCase{"a\\b/c.x", {"a", "b"}, "c.x", nullptr},
                    PathCase{"..x/y..", {"..x"}, "y..", nullptr},
                    PathCase{"1:x", {}, "1:x", nullptr},
                    PathCase{"x:y", {}, "", "starts with a drive"},
                    PathCase{"C:\\boot.ini", {}, "", "starts with a drive"},
                    PathCase{"../evil", {}, "", "a \"..\" component"},
                    PathCase{"gfx\\..\\..\\evil", {}, "", "a \"..\" component"},
                    PathCase{"gfx/..", {}, "", "a \"..\" component"},
                    PathCase{"/etc/passwd", {}, "", "starts at the root"},
                    PathCase{"\\evil", {}, "", "starts at the root"},
                    PathCase{"a//b", {}, "", "an empty component"},
                    PathCase{"a/", {}, "", "an empty component"},
                    PathCase{"", {}, "", "an empty component"},
                    PathCase{"./a", {}, "", "a \".\" component"}));

}  // namespace
}  // namespace tharn
