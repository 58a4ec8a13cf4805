// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Palette.h"

namespace tharn {

// One frame of a sprite: Width x Height palette indices, top row first. A
// frame with a width or height of 0 is empty and carries no pixels.
struct SSFramePicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// What an SS file holds: one palette block with the first PaletteEntries
// entries of Palette (6-bit colour bytes, blue, green, red; each entry names
// its own index), then one sprite block per element of Sprites, each holding
// its frames in order.
struct SSContents {
    TPalette Palette{};
    std::int32_t PaletteEntries = 256;
    std::vector<std::vector<SSFramePicture>> Sprites;
};

// Packs pixels into run packets (count 1 to 255, value) and literal packets
// (0, count 0 to 255, the bytes). Three or more equal pixels become a run, and
// so do two when no literal is being collected; everything else is gathered
// into literals of at most 255 bytes. Packets run on across row ends.
std::vector<std::uint8_t> PackFramePixels(const std::uint8_t* pixels, std::size_t count);

// The bytes of an SS file: "SS4M" and a 0 word, the "LAP " block, then the
// "SS  " blocks. Each sprite block has its exact size, a 48-byte header whose
// last word is the frame count, the frame offsets relative to the frame data
// area, and each frame as a 60-byte header (width at 16, height at 20, the
// rest 0) followed by its packed pixels. Throws std::invalid_argument for a
// palette entry count outside 0 to 256, a colour byte above 63, a frame with
// a negative size, more than 2^31 - 1 pixels or a pixel count that is not
// Width x Height, or a block that would not fit a 32-bit size.
std::vector<std::uint8_t> EncodeSS(const SSContents& contents);

// Writes EncodeSS's bytes to path; a failure to create or write throws
// CheckedError.
void SaveSS(const std::string& path, const SSContents& contents);

}  // namespace tharn
