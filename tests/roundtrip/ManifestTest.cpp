// SPDX-License-Identifier: MIT
// The manifest's JSON: written and read back unchanged, and every damaged or
// hostile manifest refused with a reason that names what is wrong.
#include <gtest/gtest.h>

#include "roundtrip/Base64.h"
#include "roundtrip/Manifest.h"

namespace tharn {
namespace {

// The values fit together: a 3 x 2 picture in one 4 x 2 tile leaves 4 * 2 - 3 * 2 = 2 unused tile
// bytes, which is why tile_leftovers has two. Change the sizes and the leftovers together.
Manifest TTManifest() {
    Manifest manifest;
    manifest.kind = GameFileKind::kTT;
    manifest.source = "hall.tt";
    manifest.images = {"hall.png"};
    manifest.width = 3;
    manifest.height = 2;
    manifest.tt_header.Magic = kTTMagic;
    manifest.tt_header.Width = 3;
    manifest.tt_header.Height = 2;
    manifest.tt_header.Bytes4To7 = {0xDE, 0xAD, 0xBE, 0xEF};
    manifest.tt_header.TilesAcross = 1;
    manifest.tt_header.TilesDown = 1;
    manifest.tt_header.TileWidth = 4;
    manifest.tt_header.TileHeight = 2;
    // The product passes 255 at i = 37, where 259 is stored as 3. As 7 is odd, the palette runs
    // through all 256 byte values, so text that damaged some of them would not read back equal.
    for (std::size_t i = 0; i < manifest.tt_header.Palette.size(); ++i)
        manifest.tt_header.Palette[i] = static_cast<std::uint8_t>(i * 7);
    manifest.tile_leftovers = {1, 2};
    // Holds both ends of a byte's range, 0 and 255, so neither a terminator nor a sign can cut or
    // change the bytes unnoticed.
    manifest.trailing = {0, 255, 9};
    manifest.not_lowest = {IndexRun{1, 2, 17}};
    return manifest;
}

TEST(ManifestTest, TextReadsBackAsWritten) {
    const Manifest written = TTManifest();
    const Result<Manifest> read = ParseManifest(ManifestText(written));
    // Ends the test on a refusal, with its reason printed, before Value() is asked for a manifest
    // that was not read.
    ASSERT_TRUE(read) << read.Reason();
    const Manifest& manifest = read.Value();
    EXPECT_EQ(manifest.source, written.source);
    EXPECT_EQ(manifest.images, written.images);
    EXPECT_EQ(manifest.tt_header.Bytes4To7, written.tt_header.Bytes4To7);
    EXPECT_EQ(manifest.tt_header.Palette, written.tt_header.Palette);
    EXPECT_EQ(manifest.tt_header.TileWidth, 4);
    EXPECT_EQ(manifest.tile_leftovers, written.tile_leftovers);
    EXPECT_EQ(manifest.trailing, written.trailing);
    EXPECT_EQ(manifest.not_lowest, written.not_lowest);
}

TEST(ManifestTest, TheKindAndSourceComeFirst) {
    const std::string text = ManifestText(TTManifest());
    // Compares the very start of the text, so key order, spaces and the two-space indent all
    // count. A change of the writer's layout has to be made here too.
    EXPECT_EQ(text.rfind("{\n  \"kind\": \"tt\",\n  \"source\": \"hall.tt\",\n  \"images\": [", 0), 0u) << text;
}

// One refused text with the whole reason expected for it; the reason is compared for equality, so
// a reworded message fails its row.
struct HostileManifest {
    const char* text;
    const char* reason;
};

// The accepted counterpart of the "ss" rows below. It is parsed first, so that a parser refusing
// everything could not pass the test, and it shows that null is allowed among the images.
constexpr const char* kGoodSS = R"({"kind": "ss", "source": "a.ss", "images": [null, "a_1.png"], "ss": {"file": "U1M0TQAAAAA="}})";

// Each row has to get past the earlier checks to reach the one its reason names, so the keys
// before the damaged one must stay good. For a COD layer, width -1 fails as a number out of range,
// while 65536 is accepted as a number and fails only against the layer's limit of 65535.
const HostileManifest kHostile[] = {
    {"", "manifest is not JSON"},
    {"{\"kind\": ", "manifest is not JSON"},
    {"[1, 2]", "manifest is not a JSON object"},
    {"{\"kind\": [[[[[[[[[[[[1]]]]]]]]]]]]}", "manifest nests deeper than 4 levels"},
    {"{}", "manifest has no \"kind\""},
    {"{\"kind\": 3}", "manifest \"kind\" is not a text"},
    {"{\"kind\": \"bmp\"}", "manifest names the kind \"bmp\"; it must be tt, cod or ss"},
    {R"({"kind": "ss", "images": []})", "manifest has no \"source\""},
    {R"({"kind": "ss", "source": "../a.ss", "images": []})",
     "manifest \"source\" is \"../a.ss\", which is not a plain file name"},
    {R"({"kind": "ss", "source": "..", "images": []})", "manifest \"source\" is \"..\", which is not a plain file name"},
    {R"({"kind": "ss", "source": "a.ss", "images": "a.png"})", "manifest \"images\" is not a list"},
    {R"({"kind": "ss", "source": "a.ss", "images": ["x/a.png"]})",
     "manifest \"images\" names \"x/a.png\", which is not a plain file name"},
    {R"({"kind": "ss", "source": "a.ss", "images": ["/etc/passwd"]})",
     "manifest \"images\" names \"/etc/passwd\", which is not a plain file name"},
    {R"({"kind": "ss", "source": "a.ss", "images": [".."]})",
     "manifest \"images\" names \"..\", which is not a plain file name"},
    {R"({"kind": "ss", "source": "a.ss", "images": [7]})",
     "manifest \"images\" holds something other than a name or null"},
    {R"({"kind": "ss", "source": "a.ss", "images": []})", "manifest has no \"ss\""},
    {R"({"kind": "ss", "source": "a.ss", "images": [], "ss": {"file": "U1M0T"}})",
     "manifest \"ss.file\" is not base64"},
    {R"({"kind": "cod", "source": "a.cod", "images": [null], "width": -1, "height": 0})",
     "manifest \"width\" is out of range"},
    {R"({"kind": "cod", "source": "a.cod", "images": [null], "width": 65536, "height": 0})",
     "manifest gives a size beyond a COD layer's 65535 x 65535"},
    {R"({"kind": "cod", "source": "a.cod", "images": [null], "width": 1.5, "height": 0})",
     "manifest \"width\" is not a whole number"},
    {R"({"kind": "tt", "source": "a.tt", "images": [null], "width": 99999999999, "height": 0})",
     "manifest \"width\" is out of range"},
    {R"({"kind": "tt", "source": "a.tt", "images": [null], "width": 0, "height": 0, "tt": {"bytes_4_to_7": "0000"}})",
     "manifest \"tt.bytes_4_to_7\" is not 4 bytes"},
    {R"({"kind": "tt", "source": "a.tt", "images": [null], "width": 0, "height": 0, "tt": {"bytes_4_to_7": "zz000000"}})",
     "manifest \"tt.bytes_4_to_7\" is not hexadecimal"},
    {R"({"kind": "cod", "source": "a.cod", "images": [null], "width": 0, "height": 0, "layer_png": "indices"})",
     "manifest \"layer_png\" is \"indices\"; it must be \"grey levels\""},
    {R"({"kind": "cod", "source": "a.cod", "images": [null], "width": 0, "height": 0, "layer_png": 1})",
     "manifest \"layer_png\" is not a text"},
    {R"({"frames": [{"filename": "a_0.png", "frame": {"x": 0}}], "meta": {"image": "a.sheet.png"}})",
     "is a sprite sheet's layout, which is export-only"},
};

TEST(ManifestTest, HostileManifestsAreRefusedWithTheirReason) {
    ASSERT_TRUE(ParseManifest(kGoodSS)) << ParseManifest(kGoodSS).Reason();
    for (const HostileManifest& hostile : kHostile) {
        // Names the row in any failure below, as the loop gives all rows the same source line.
        SCOPED_TRACE(hostile.text);
        const Result<Manifest> read = ParseManifest(hostile.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Reason(), hostile.reason);
    }
}

TEST(ManifestTest, DeepNestingIsRefusedWithoutRecursion) {
    // A parser that called itself for each bracket would go 100000 calls deep and could exhaust
    // the stack. The reason must be the same as for the short nested row in the table.
    const std::string deep = "{\"kind\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(ParseManifest(deep).Reason(), "manifest nests deeper than 4 levels");
}

// A list of empty lists costs some 28 bytes of tree a byte of text: the
// parse stops keeping them once the manifest holds more values than any
// export writes.
TEST(ManifestTest, TooManyValuesAreRefusedAsTheyAreCounted) {
    std::string many = R"({"kind": "ss", "source": "a.ss", "images": [)";
    // The bound is inclusive, so the empty lists alone number one more than the limit: 1048577 for
    // 1048576. The result does not depend on whether the object, its keys or its strings are
    // counted too.
    for (std::size_t i = 0; i <= kMaxManifestValues; ++i) many += "[],";
    many += R"(null], "ss": {"file": "U1M0TQAAAAA="}})";
    EXPECT_EQ(ParseManifest(many).Reason(), "manifest holds more than 1048576 values");
}

TEST(Base64Test, EveryLengthRoundTripsAndDamageIsRefused) {
    std::vector<std::uint8_t> bytes;
    // Lengths 0 to 9 cover each remainder modulo 3, hence texts with no padding, with one "=" and
    // with two. The byte is added after the checks, so the first pass tests empty input.
    for (int length = 0; length < 10; ++length) {
        const std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
        bytes.push_back(static_cast<std::uint8_t>(length * 37 + 200));
    }
    EXPECT_EQ(EncodeBase64(std::vector<std::uint8_t>{'M', 'a', 'n'}), "TWFu");
    // In turn: a length that is no multiple of four, padding before a digit, padding after a full
    // group, padding before the last group, unused low bits that are not zero ("TQ==" is the
    // proper form), and a character outside the alphabet.
    for (const char* damaged : {"TWF", "TW=u", "TWFu=", "TQ==TWFu", "TR==", "T!Fu"})
        EXPECT_FALSE(DecodeBase64(damaged)) << damaged;
    // Digits of both cases are accepted within one text; three digits leave half a byte and are
    // refused.
    EXPECT_EQ(DecodeHex("0aFf"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_FALSE(DecodeHex("0a0"));
}

}  // namespace
}  // namespace tharn
