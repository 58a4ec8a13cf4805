// SPDX-License-Identifier: MIT
// The merge of an entry's versions by its kind: scenes through the scene
// merge and the scene writer, other entries only where their bytes agree,
// and what is refused naming the version at fault.
#include "mod/EntryMerge.h"

#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "scene/DEFParser.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

const std::string kScene =
    "scenefile v5_00\nscene: hall\nartbase: \"hall\"\nfrontscale: 100 backscale: 60\nfronty: 199 backy: 126\n"
    "depths (126)\nhotspots {\n"
    "{ 1, 2, 3, 4, name: \"door\", verb: \"open\", prep: \"\", syntax: 0, facing: 0, cursor: 1 }\n"
    "{ 5, 6, 7, 8, name: \"window\", verb: \"look\", prep: \"\", syntax: 0, facing: 0, cursor: 1 }\n}\n";

std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

Result<EntryVersions> Read(const std::string& name, const std::string& base, const std::vector<std::string>& versions) {
    std::vector<Bytes> bytes;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        bytes.push_back(Text(versions[i]));
        labels.push_back("mod" + std::to_string(i) + ".thmod");
    }
    return EntryVersions::Read(name, Text(base), bytes, labels);
}

TDEF Parsed(const Bytes& bytes) {
    MemoryInput input("merged.def", bytes);
    TDEF def;
    EXPECT_EQ(ParseDEF(input, def), 0);
    return def;
}

TEST(EntryMergeTest, MergesAScenesVersionsAndWritesThemWithTheSceneWriter) {
    const Result<EntryVersions> read = Read("hall.def", kScene,
                                            {With(kScene, "{ 1, 2, 3, 4,", "{ 11, 2, 13, 4,"),
                                             With(kScene, "verb: \"look\"", "verb: \"peer\"")});
    ASSERT_TRUE(read.Ok()) << read.Reason();
    const EntryMerge merged = read.Value().Merge({}, std::nullopt, true);
    ASSERT_TRUE(merged.conflicts.empty());
    const TDEF def = Parsed(merged.bytes);
    ASSERT_EQ(def.hotspots.size(), 2u);
    EXPECT_EQ(def.hotspots[0].x1, 11);
    EXPECT_EQ(def.hotspots[1].verb, "peer");
    // The writer's own text: CR LF line ends, the file's first line.
    EXPECT_EQ(std::string(merged.bytes.begin(), merged.bytes.begin() + 17), "scenefile v5_00\r\n");
    EXPECT_EQ(read.Value().Changes(1), std::vector<std::string>{"hotspot 2 \"window\": verb \"look\" -> \"peer\""});
}

TEST(EntryMergeTest, RefusesAVersionWhoseSceneDoesNotParseNamingIt) {
    const Result<EntryVersions> read = Read("hall.def", kScene, {kScene, "scenefile v5_00\nhotspots { {"});
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Refused().file, "mod1.thmod");
    EXPECT_EQ(read.Reason(), "its scene does not parse (Error parsing hall.def.)");
    const Result<EntryVersions> base = Read("hall.def", "no scene", {kScene});
    ASSERT_FALSE(base.Ok());
    EXPECT_EQ(base.Refused().file, "the game");
    EXPECT_EQ(base.Reason(), "the game's scene does not parse (Error parsing hall.def.)");
}

// Any other entry merges only where the versions agree (or one leaves it
// as the game has it); a preferred version wins the rest.
TEST(EntryMergeTest, OtherEntriesMergeOnlyWhereTheirBytesAgree) {
    const Result<EntryVersions> read = Read("notes.txt", "base", {"first", "second", "first", "base"});
    ASSERT_TRUE(read.Ok()) << read.Reason();
    const std::size_t agreeing[] = {0, 2, 3};
    const EntryMerge agreed = read.Value().Merge(agreeing, std::nullopt, true);
    EXPECT_TRUE(agreed.conflicts.empty());
    EXPECT_EQ(agreed.bytes, Text("first"));
    const EntryMerge torn = read.Value().Merge({}, std::nullopt, true);
    ASSERT_EQ(torn.conflicts.size(), 1u);
    EXPECT_EQ(torn.conflicts[0].place, "its bytes");
    EXPECT_TRUE(torn.bytes.empty());
    const EntryMerge preferred = read.Value().Merge({}, 1, true);
    EXPECT_TRUE(preferred.conflicts.empty());
    EXPECT_EQ(preferred.bytes, Text("second"));
}

}  // namespace
}  // namespace tharn
