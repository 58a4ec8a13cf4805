// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "translation/CsvFile.h"

namespace tharn {
namespace {

// A quote, a comma or a line break makes a field quoted, while a colon, a space or a UTF-8 letter
// does not. Quotes inside are doubled, and the LF inside the field stays as it is although rows
// end in CR LF.
TEST(CsvFileTest, QuotesOnlyTheFieldsThatNeedIt) {
    const std::string text = CsvText({{"a:hotspot 1:name", "a", "1", "name", "say \"hi\", then\ngo", "T\xC3\xBCr"}});
    EXPECT_EQ(text, "\xEF\xBB\xBFid,scene,hotspot,field,source,translation\r\n"
                    "a:hotspot 1:name,a,1,name,\"say \"\"hi\"\", then\ngo\",T\xC3\xBCr\r\n");
}

TEST(CsvFileTest, ReadsBackWhatItWrites) {
    const std::vector<CsvRow> rows = {{"x:hotspot 2:verb", "x", "2", "verb", "a,b", "\"c\""},
                                      {"y:hotspot 1:prep", "y", "1", "prep", "line\r\nbreak", ""}};
    const Result<std::vector<CsvRow>> read = ParseCsvText(CsvText(rows));
    ASSERT_TRUE(read.Ok()) << read.Reason();
    ASSERT_EQ(read.Value().size(), 2u);
    EXPECT_EQ(read.Value()[0].source, "a,b");
    EXPECT_EQ(read.Value()[0].translation, "\"c\"");
    // The CR LF inside the quoted field must neither end the row nor be shortened to LF.
    EXPECT_EQ(read.Value()[1].source, "line\r\nbreak");
}

// Header names match without regard to case ("Translation", "ID"), the unknown column "note" is
// passed over, and the blank last line makes no row.
TEST(CsvFileTest, FindsColumnsByNameInAnyOrderWithoutAByteOrderMark) {
    // As a spreadsheet program may save it: other columns, another order,
    // LF line ends, no mark.
    const Result<std::vector<CsvRow>> read =
        ParseCsvText("Translation,note,ID,source,scene,field,hotspot\nTür,x,a:hotspot 1:name,door,a,name,1\n\n");
    ASSERT_TRUE(read.Ok()) << read.Reason();
    ASSERT_EQ(read.Value().size(), 1u);
    EXPECT_EQ(read.Value()[0].id, "a:hotspot 1:name");
    EXPECT_EQ(read.Value()[0].translation, "Tür");
}

struct BrokenCase {
    const char* text;
    const char* reason;
};

class CsvRefusalTest : public testing::TestWithParam<BrokenCase> {};

// The whole reason is compared, so a change of wording in the parser needs the same change in the
// table below.
TEST_P(CsvRefusalTest, NamesWhatIsWrong) {
    const Result<std::vector<CsvRow>> read = ParseCsvText(GetParam().text);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvRefusalTest,
    testing::Values(BrokenCase{"", "the CSV file has no header row"},
                    BrokenCase{"id,scene,hotspot,field,source\n", "the CSV file has no column 'translation'"},
                    BrokenCase{"id,scene,hotspot,field,source,translation\na,b,1,name,\"open\n",
                               "line 2: a quoted field is never closed"},
                    BrokenCase{"id,scene,hotspot,field,source,translation\na,b,1,name\n",
                               "line 2: the row has no field for 'source'"}));

}  // namespace
}  // namespace tharn
