// SPDX-License-Identifier: MIT
// A game made for the atlas's tests: scenes with their backgrounds, a sprite
// file and a walk layer in two archives, optionally with the faults a game
// export must survive (hostile texts, a missing background, a missing
// archive, a name that climbs out of its folder).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/GameFixture.h"
#include "formats/TTWriter.h"
#include "support/ConvertTestFiles.h"

namespace tharn::test {

// A small background whose pixels differ with the seed: bands of the
// palette's first colours.
inline Bytes GeneratedBackground(std::int32_t width, std::int32_t height, int seed) {
    TTPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((x / 8 + y / 8 + seed) % 16);
    for (int k = 0; k < 16; ++k) {
        picture.Palette[k * 4 + 0] = static_cast<std::uint8_t>(k * 4);       // blue
        picture.Palette[k * 4 + 1] = static_cast<std::uint8_t>(63 - k * 3);  // green
        picture.Palette[k * 4 + 2] = static_cast<std::uint8_t>(20 + k);      // red
    }
    Result<std::vector<std::uint8_t>> encoded = EncodeTT(picture, 32, 32);
    return encoded ? encoded.Value() : Bytes{};
}

// The text of a scene with the given name, artbase and hotspot lines
// ("{ 1, 2, 3, 4, name: \"a\" }").
inline std::string GeneratedSceneText(const std::string& name, const std::string& artbase,
                                      const std::vector<std::string>& hotspots) {
    std::string text = "scenefile v5_00\r\nscene: " + name + "\r\nartbase: \"" + artbase +
                       "\"\r\nfrontscale: 100 backscale: 50\r\nfronty: 90 backy: 40\r\n"
                       "rails { (4, 90) (40, 70) (100, 60) }\r\ndepths (40, 60)\r\nhotspots {\r\n";
    for (const std::string& hotspot : hotspots) text += "  " + hotspot + "\r\n";
    return text + "}\r\n";
}

struct GeneratedGameShape {
    int scenes = 3;
    bool faults = false;  // add the hostile scene, the lost background, the missing archive, the climbing name
};

// The scene names the game holds, in table order: "room00" ... and, with
// faults, "hostile" and "lost".
inline void WriteGeneratedGame(const std::filesystem::path& hash_file, const GeneratedGameShape& shape) {
    std::vector<GameEntry> entries;
    for (int i = 0; i < shape.scenes; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        entries.push_back({"rooms/room" + number + ".def", 1,
                           ToBytes(GeneratedSceneText(
                               "room" + number, "art\\Room" + number,
                               {"{ 10, 10, 40, 30, name: \"door " + number + "\", verb: \"open\", prep: \"with\", "
                                "feet_x: 25, feet_y: 50, facing: 3 }",
                                "{ 30, 20, 70, 50, name: \"window\", verb: \"look\", feet_x: 50, feet_y: 55, facing: 7 }"}))});
        entries.push_back({"art/ROOM" + number + ".TT", 0, GeneratedBackground(96, 64 + i % 3, i)});
    }
    entries.push_back({"gfx/walker.ss", 0, {}});  // not a sprite file: a failure when faults are asked for
    if (!shape.faults) entries.pop_back();
    if (shape.faults) {
        entries.push_back({"rooms/hostile.def", 1,
                           ToBytes(GeneratedSceneText(
                               "hostile", "art\\room00",
                               {"{ 0, 0, 50, 50, name: \"<script>alert(1)</script>\", verb: \"</script><!--&amp;'\", "
                                "prep: \"\x01\x03\x04\x05 <b>\", sprite: \"<img src=x>\" }"}))});
        entries.push_back({"rooms/lost.def", 1, ToBytes(GeneratedSceneText("lost", "nothere", {}))});
        entries.push_back({"../climb.def", 1, ToBytes(GeneratedSceneText("climb", "art\\room00", {}))});
        entries.push_back({"extra/gone.cod", 2, kThreeByTwoCOD});
    }
    std::vector<GameArchive> archives = {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.001", "rooms.hag"}};
    if (shape.faults) archives.push_back({2, "EXTRA.002", ""});  // named, never written
    WriteGame(hash_file, archives, entries);
}

}  // namespace tharn::test
