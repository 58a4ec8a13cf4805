// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "common/MemoryInput.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

std::string SceneText() {
    TDEF def = test::EmptyWith([](TDEF& d) {
        d.scene = "hall";
        d.artbase = "hall";
        d.frontscale = 100;
        d.rails = {{20, 180}, {150, 170}, {300, 185}, {1, 2}, {-3, 4}};
        d.depths = {0, 120, 160};
        THotspot hotspot = test::Hotspot(10, 20, 60, 90);
        hotspot.sprite = "spr";
        hotspot.name = "door";
        hotspot.feet_x = 35;
        hotspot.feet_y = 150;
        hotspot.cursor = 2;
        // One hotspot with its optional fields set and one without, so the sweeps cut and change
        // both forms of the text.
        d.hotspots = {hotspot, test::Hotspot(1, 2, 3, 4)};
    });
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    return test::JoinLines(lines, "\r\n");
}

// Parses bytes as any file could hold them: a code or the conversion error,
// never a crash or a read outside the data (the sanitizers watch).
void ParseHostile(const std::string& text) {
    MemoryInput input("sweep", test::ToBytes(text));
    // The model starts out filled, so the parser also has old contents to deal with when the text
    // breaks off early.
    TDEF def = test::PreviousScene();
    try {
        std::int32_t code = ParseDEF(input, def, [](std::string_view line) { EXPECT_FALSE(line.empty()); });
        // Only these two codes are accepted. An exception of another type than the one caught
        // below leaves the function and fails the test.
        EXPECT_TRUE(code == 0 || code == DEF_E_PARSE) << code;
    } catch (const DEFConversionError&) {
    }
}

TEST(DEFSweepTest, EveryTruncationIsAnAnswer) {
    std::string text = SceneText();
    // Includes length 0, the empty file, and the full length, the uncut text.
    for (std::size_t length = 0; length <= text.size(); ++length) ParseHostile(text.substr(0, length));
}

TEST(DEFSweepTest, EveryChangedByteIsAnAnswer) {
    std::string text = SceneText();
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Where the replacement equals the byte already there, the unchanged text is parsed once
        // more.
        for (char replacement : {'\0', '"', '-', '{', 'x', '9', ' ', '\xFF'}) {
            // A fresh copy each time, so exactly one position differs from the valid text.
            std::string changed = text;
            changed[index] = replacement;
            ParseHostile(changed);
        }
    }
}

}  // namespace
}  // namespace tharn
