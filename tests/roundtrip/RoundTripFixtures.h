// SPDX-License-Identifier: MIT
// Game files for the round-trip tests, built from seeded draws: every byte
// that only the manifest can carry is set to something other than zero.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/CODWriter.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "support/TestSupport.h"

namespace tharn::test {

class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1)); }
    Bytes Some(std::size_t count, int highest = 255) {
        Bytes bytes(count);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(Between(0, highest));
        return bytes;
    }

private:
    std::mt19937 engine_;
};

// Palette entries 0 to 15 are distinct; 16 to 255 repeat them, so that many
// indices share a colour and the import must tell them apart.
inline TPalette RepeatingPalette(Draw& draw) {
    TPalette palette{};
    for (int entry = 0; entry < kPaletteEntries; ++entry)
        for (int component = 0; component < 4; ++component)
            palette[4 * entry + component] =
                entry < 16 ? static_cast<std::uint8_t>(component == 3 ? draw.Between(0, 255) : entry * 4 + component)
                           : palette[4 * (entry % 16) + component];
    return palette;
}

// A TT picture whose tiles are cut at the right and bottom edges, with
// unused tile bytes, trailing bytes and header bytes 4 to 7 drawn, pixels
// that use repeated colours, and a palette whose fourth bytes are drawn.
inline Bytes TTWithCutTiles(std::uint32_t seed, int width = 37, int height = 23) {
    Draw draw(seed);
    TTPicture picture{width, height, draw.Some(static_cast<std::size_t>(width) * height, 40), RepeatingPalette(draw)};
    TTImage image = BuildTTImage(picture, 8, 8).Value();
    image.Header.Bytes4To7 = {1, 2, 3, 4};
    image.TileLeftovers = draw.Some(image.TileLeftovers.size());
    image.Trailing = draw.Some(static_cast<std::size_t>(draw.Between(1, 40)));
    return EncodeTT(image).Value();
}

inline Bytes CODPicture(std::uint32_t seed, int width = 19, int height = 7) {
    Draw draw(seed);
    return EncodeCOD(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                     draw.Some(static_cast<std::size_t>(width) * height))
        .Value();
}

inline SSPaletteBlock PaletteBlock(Draw& draw, int entries) {
    SSPaletteBlock block;
    for (int i = 0; i < entries; ++i)
        block.Entries.push_back(SSPaletteEntry{static_cast<std::uint8_t>(draw.Between(0, 63)),
                                               static_cast<std::uint8_t>(draw.Between(0, 63)),
                                               static_cast<std::uint8_t>(draw.Between(0, 63)),
                                               static_cast<std::uint8_t>(i)});
    block.Header.Size = static_cast<std::int32_t>(12 + 4 * block.Entries.size());
    return block;
}

inline SSFramePicture Frame(Draw& draw, int width, int height) {
    return SSFramePicture{width, height, draw.Some(static_cast<std::size_t>(width) * height, 15)};
}

// An SS file of a palette, a sprite block of three frames (the second
// empty), an unknown block, a second palette and a sprite block of twelve
// frames (two-digit numbers), with file header bytes 4 to 7 drawn.
inline SSSpriteFile SSWithSeveralBlocks(std::uint32_t seed) {
    Draw draw(seed);
    SSContents contents;
    contents.PaletteEntries = 0;
    contents.Sprites.push_back({Frame(draw, 3, 2), SSFramePicture{0, 0, {}}, Frame(draw, 5, 4)});
    std::vector<SSFramePicture> walk;
    for (int i = 0; i < 12; ++i) walk.push_back(Frame(draw, draw.Between(1, 9), draw.Between(1, 9)));
    contents.Sprites.push_back(walk);
    SSSpriteFile built = BuildSSFile(contents).Value();
    SSSpriteFile file;
    file.Bytes4To7 = {9, 8, 7, 6};
    file.Blocks.push_back(PaletteBlock(draw, 16));
    file.Blocks.push_back(built.Blocks[1]);
    file.Blocks.push_back(SSUnknownBlock{TBlockHeader{{'X', 'T', 'R', 'A'}, 13}, TBuffer{1, 2, 3, 4, 5}});
    file.Blocks.push_back(PaletteBlock(draw, 16));
    file.Blocks.push_back(built.Blocks[2]);
    return file;
}

inline Bytes SSBytes(const SSSpriteFile& file) { return EncodeSS(file).Value(); }

}  // namespace tharn::test
