// SPDX-License-Identifier: MIT
#include "atlas/AtlasText.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Checks the encoders that carry game texts into the atlas's pages: HTML escaping, JSON inside a
// script element, URL paths, and the conversion of game text to UTF-8. The HTML and URL cases are
// tables of input and exact output, while the JSON is checked by what it must not contain and by
// parsing it back.
struct EscapeCase {
    std::string text;
    std::string escaped;
};

class EscapeHtmlTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeHtmlTest, WritesTheFiveSpecialCharactersAsReferences) {
    EXPECT_EQ(EscapeHtml(GetParam().text), GetParam().escaped);
}

// Text that already looks escaped is escaped again, "&amp;" to "&amp;amp;", so it shows as it was
// stored. The last literal is split because "\x9fe" would be read as one hex escape.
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
    // Read as unsigned, since a signed char holding a byte from 0x80 up is negative and would
    // pass.
    for (unsigned char character : text) EXPECT_LT(character, 0x80) << text;
    // The replaced characters must be written as escapes that a JSON parser undoes.
    EXPECT_EQ(nlohmann::ordered_json::parse(text), value);
}

struct UrlCase {
    std::string path;
    std::string encoded;
};

class EncodeUrlPathTest : public testing::TestWithParam<UrlCase> {};

TEST_P(EncodeUrlPathTest, KeepsUnreservedCharactersAndSlashesAndEncodesEveryOtherByte) {
    EXPECT_EQ(EncodeUrlPath(GetParam().path), GetParam().encoded);
}

// Encoding goes by byte: a two-byte UTF-8 letter gives two escapes, a lone 0xE9 gives one. The
// last case states its length because its first byte is a NUL, which would otherwise end the
// string.
INSTANTIATE_TEST_SUITE_P(
    Paths, EncodeUrlPathTest,
    testing::Values(UrlCase{"png/GLOBAL/gfx/walker_0.png", "png/GLOBAL/gfx/walker_0.png"}, UrlCase{"", ""},
                    UrlCase{"A-Z.a_z~09/", "A-Z.a_z~09/"}, UrlCase{"png/G/a#b_0.png", "png/G/a%23b_0.png"},
                    UrlCase{"q?x=1.png", "q%3Fx%3D1.png"}, UrlCase{"pc%2e.png", "pc%252e.png"},
                    UrlCase{"a b&c'\"<>", "a%20b%26c%27%22%3C%3E"}, UrlCase{"c:x\\y", "c%3Ax%5Cy"},
                    UrlCase{"s\xC3\xA9jour", "s%C3%A9jour"}, UrlCase{"s\xE9", "s%E9"},
                    UrlCase{std::string("\0\x1F\x7F\xFF", 4), "%00%1F%7F%FF"}));

TEST(GameTextTest, DecodesWindows1252) {
    // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the
    // two apart.
    EXPECT_EQ(GameText("\xc4gypten \x80"), "\xc3\x84gypten \xe2\x82\xac");
}

}  // namespace
}  // namespace tharn
