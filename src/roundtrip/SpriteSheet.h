// SPDX-License-Identifier: MIT
// A sprite file's frames as one sprite sheet: one PNG with every frame, and
// the JSON layout Aseprite writes for it ("frames" with each frame's place,
// "meta" with the image's name and size), which game engines and sprite
// tools import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "roundtrip/PictureColours.h"

namespace tharn {

// One frame: its own PNG's name, its size, its indices and its palette.
struct SheetFrame {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    PNGPalette palette{};
};

struct SheetPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The sheet: the frames on shelves (rows filled left to right up to about
// the square root of their total area), indexed when every frame has the
// same palette, truecolour 0xFFRRGGBB otherwise. What no frame covers is
// index 0 (black in truecolour).
struct SpriteSheet {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<SheetPlace> places;  // one per frame
    bool indexed = true;
    std::vector<std::uint8_t> indices;  // indexed
    PNGPalette palette{};               // indexed
    std::vector<std::uint32_t> colours; // truecolour
};

// The largest sheet made: a picture the toolkit reads back, of at most
// 2^28 pixels.
inline constexpr std::int64_t kMaxSheetPixels = std::int64_t{1} << 28;

// Lays the frames (at least one, none empty) out. Refused: a sheet beyond
// 65532 x 65535 or kMaxSheetPixels.
Result<SpriteSheet> LayOutSpriteSheet(const std::vector<SheetFrame>& frames);

// The Aseprite JSON of the sheet saved as image_name.
std::string SpriteSheetJSON(const SpriteSheet& sheet, const std::vector<SheetFrame>& frames,
                            const std::string& image_name);

}  // namespace tharn
