// SPDX-License-Identifier: MIT
#include "atlas/AtlasText.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Checks how text is made fit for a page: escaped for HTML, written as JSON inside a script
// element, or decoded from the game's Windows-1252 to UTF-8. The cases compare exact output,
// except for the JSON, which is searched for forbidden characters and then parsed back.
struct EscapeCase {
    std::string text;
    std::string escaped;
};

class EscapeHtmlTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeHtmlTest, WritesTheFiveSpecialCharactersAsReferences) {
    EXPECT_EQ(EscapeHtml(GetParam().text), GetParam().escaped);
}

// An ampersand that already begins a reference is escaped again, since the input is plain text.
// The last literal is split because the letter e would otherwise be read as part of the hex
// escape.
INSTANTIATE_TEST_SUITE_P(Texts, EscapeHtmlTest,
                         testing::Values(EscapeCase{"door", "door"}, EscapeCase{"", ""},
                                         EscapeCase{"<script>", "&lt;script&gt;"},
                                         EscapeCase{"a & b", "a &amp; b"}, EscapeCase{"&amp;", "&amp;amp;"},
                                         EscapeCase{"\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"},
                                         EscapeCase{"Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e"}));

TEST(ScriptJsonTest, NothingInItCanEndTheScriptElement) {
    const nlohmann::ordered_json value = {{"name", "</script><script>alert(1)</script>"},
                                          {"comment", "<!-- & -->"},
                                          {"letters", "\xc3\x84gypten"}};
    const std::string text = ScriptJson(value);
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
    EXPECT_EQ(text.find('>'), std::string::npos) << text;
    EXPECT_EQ(text.find('&'), std::string::npos) << text;
    // The loop variable is unsigned because a signed char would make bytes from 0x80 up negative,
    // and they would pass.
    for (unsigned char character : text) EXPECT_LT(character, 0x80) << text;
    EXPECT_EQ(nlohmann::ordered_json::parse(text), value);
}

TEST(GameTextTest, DecodesWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two apart.
    EXPECT_EQ(GameText("\xc4gypten \x80"), "\xc3\x84gypten \xe2\x82\xac");
}

}  // namespace
}  // namespace tharn
