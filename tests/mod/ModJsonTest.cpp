// SPDX-License-Identifier: MIT
#include "mod/ModJson.h"

#include <gtest/gtest.h>

namespace tharn {
namespace {

// Sixty-four lowercase hex digits, the length of a SHA-256 sum written in hex. Three of the four
// sums in TwoEntries are this one, so a text search for it finds the first; the new sum of entry 0
// is made of 'b' so that old and new cannot be mixed up unseen.
const std::string kSum(64, 'a');

// The values are picked so that the text searches below hit the place they mean: slot 2, offset
// 1288 and a true delta occur in entry 0 alone, and a size starting with 12 only as the new size
// of entry 1. Changing a number here can move a refusal case to another key.
ModPackage TwoEntries() {
    ModPackage package;
    package.name = "Red door";
    package.version = "1.2";
    package.author = "Ada";
    package.description = "paints the hall's door red";
    package.entries.push_back({"hall.tt", "ROOMS.HAG", 2, 1288, 93216, kSum, 93216, std::string(64, 'b'),
                               "entries/00000.zst", true});
    package.entries.push_back({"gfx\\walker.ss", "GLOBAL.HAG", 0, 4, 10, kSum, 12, kSum, "entries/00001.zst", false});
    return package;
}

// The second entry's name holds a backslash, which JSON has to escape, so the round trip also
// shows that the escape is undone on reading.
TEST(ModJsonTest, ReadsBackWhatItWrites) {
    const ModPackage package = TwoEntries();
    const Result<ModPackage> read = ParseModJson(ModJsonText(package));
    ASSERT_TRUE(read.Ok()) << read.Reason();
    EXPECT_EQ(read.Value().name, "Red door");
    EXPECT_EQ(read.Value().description, package.description);
    ASSERT_EQ(read.Value().entries.size(), 2u);
    const ModEntry& hall = read.Value().entries[0];
    EXPECT_EQ(hall.old_offset, 1288);
    EXPECT_EQ(hall.new_sha256, std::string(64, 'b'));
    EXPECT_TRUE(hall.delta);
    EXPECT_EQ(read.Value().entries[1].name, "gfx\\walker.ss");
    EXPECT_FALSE(read.Value().entries[1].delta);
}

// Each text is the JSON of TwoEntries with one value changed.
TEST(ModJsonTest, RefusesWhatDoesNotFitWithTheKeyItFoundItAt) {
    const std::string good = ModJsonText(TwoEntries());
    // Changes the first match only, in a fresh copy of the good text, so the cases do not build on
    // each other. EXPECT_NE reports a search text that is not there but does not stop; the replace
    // at npos then throws std::out_of_range.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The large numbers hit different limits. An offset of 2147483647 still fits 31 bits, but with
    // the old size of 93216 the entry would end at 2147576863, past 2^31 - 1. The size
    // 1099511627776 is 2^40 and is too large by itself. The case of the data used twice gives
    // entry 0 the member name that entry 1 already has.
    const struct {
        std::string text;
        // Only a part of the message: the loop looks for it anywhere in the reason, so some rows
        // leave out the entry number or the offending value.
        std::string reason;
    } cases[] = {
        {"{", "mod.json is not JSON"},
        {"[]", "mod.json is not a JSON object"},
        {"{\"format\": 1, \"entries\": [[[[[[1]]]]]]}", "nests deeper than 4 levels"},
        {replaced("\"format\": 1", "\"format\": 2"), "\"format\" is 2; this tharn reads format 1"},
        {replaced("\"format\": 1,", ""), "\"format\" is missing"},
        {replaced("\"name\": \"hall.tt\"", "\"name\": \"../hall.tt\""), "entry 0: \"name\" \"../hall.tt\" is not a name inside"},
        {replaced("\"name\": \"hall.tt\"", "\"name\": \"/hall.tt\""), "is not a name inside"},
        {replaced("\"archive\": \"ROOMS.HAG\"", "\"archive\": \"../ROOMS.HAG\""), "is not an archive's file name"},
        {replaced("\"data\": \"entries/00000.zst\"", "\"data\": \"../x\""), "entry 0: \"data\" \"../x\" is not a safe member name"},
        {replaced("\"data\": \"entries/00000.zst\"", "\"data\": \"entries/00001.zst\""), "is used twice"},
        {replaced("\"offset\": 1288", "\"offset\": -1"), "entry 0: \"old\": \"offset\" is negative"},
        {replaced("\"offset\": 1288", "\"offset\": 2147483647"), "reaches past 2^31 - 1 bytes"},
        {replaced("\"offset\": 1288", "\"offset\": 1.5"), "\"offset\" is not a whole number"},
        {replaced("\"size\": 12", "\"size\": 1099511627776"), "entry 1: \"new\": \"size\" is larger than"},
        {replaced("\"sha256\": \"" + kSum, "\"sha256\": \"A" + kSum.substr(1)), "is not a SHA-256 sum"},
        {replaced("\"delta\": true", "\"delta\": 1"), "\"delta\" is not true or false"},
        {replaced("\"slot\": 2,", ""), "entry 0: \"slot\" is missing"},
        {replaced("\"author\": \"Ada\"", "\"author\": 7"), "\"author\" is not a string"},
    };
    for (const auto& one : cases) {
        const Result<ModPackage> read = ParseModJson(one.text);
        EXPECT_FALSE(read.Ok()) << one.reason;
        EXPECT_NE(read.Reason().find(one.reason), std::string::npos) << read.Reason();
    }
}

TEST(ModJsonTest, RefusesOneEntryChangedTwiceInAnyLetterCase) {
    ModPackage package = TwoEntries();
    package.entries[1].name = "HALL.TT";
    package.entries[1].archive = "rooms.hag";
    // The duplicate is found by the parser, not the writer: entry 1 now names the entry of entry 0
    // in capitals and its archive in small letters. The message spells both as entry 1 does.
    const Result<ModPackage> read = ParseModJson(ModJsonText(package));
    EXPECT_EQ(read.Reason(), "mod.json: entry 1: HALL.TT in rooms.hag is changed twice");
}

TEST(ModJsonTest, MemberNamesStayInsideThePackage) {
    for (const char* safe : {"entries/00000.zst", "a", "a.b/c"}) EXPECT_TRUE(IsSafeMemberName(safe)) << safe;
    // Each name breaks in its own way: empty, absolute, climbing at the start or in the middle, an
    // empty part, a trailing slash, a drive letter, a backslash, a dot part. A backslash is
    // refused here although an entry's own name may hold one, as gfx\walker.ss does above.
    for (const char* unsafe : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/", "C:x", "a\\b", "./a"})
        EXPECT_FALSE(IsSafeMemberName(unsafe)) << unsafe;
}

}  // namespace
}  // namespace tharn

namespace tharn {
namespace {

// A merged package names its sources; any other's mod.json has no
// "made_from" at all, so that its text stays as it was.
TEST(ModJsonSourcesTest, ReadsBackTheModsAMergeCameFrom) {
    ModPackage package = TwoEntries();
    EXPECT_EQ(ModJsonText(package).find("made_from"), std::string::npos);
    package.made_from = {{"Red door", "1.2", "red-door.thmod"}, {"", "", "hats.thmod"}};
    const Result<ModPackage> read = ParseModJson(ModJsonText(package));
    ASSERT_TRUE(read.Ok()) << read.Reason();
    EXPECT_EQ(read.Value().made_from, package.made_from);
    std::string broken = ModJsonText(package);
    // 12 is the length of "hats.thmod" with its two quotes, so the string becomes the bare number
    // 7 and the text stays valid JSON. The refusal counts sources from 0, hence 1 for the second.
    broken.replace(broken.find("\"hats.thmod\""), 12, "7");
    const Result<ModPackage> refused = ParseModJson(broken);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Reason(), "mod.json: \"made_from\" 1: \"file\" is not a string");
}

}  // namespace
}  // namespace tharn
