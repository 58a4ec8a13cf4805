// SPDX-License-Identifier: MIT
#include "roundtrip/PictureColours.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "formats/CODFormat.h"

namespace tharn {

namespace {

// The scaled byte has its low two bits clear, and its top two bits fill them. A component of 33 is
// scaled to 132; 132 >> 6 is 2, so the result is 134.
std::uint8_t Widened(std::uint8_t scaled) { return static_cast<std::uint8_t>(scaled | (scaled >> 6)); }

// Packs a colour as 0xRRGGBB, so different colours never share a key and the key prints directly
// as hex: (255, 128, 0) gives FF8000. Alpha is not part of it.
std::uint32_t Key(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// Turns an offset into column and row, both from 0: at width 10, offset 23 is pixel (3, 2).
std::string PixelPlace(const DecodedPNG& png, std::size_t offset) {
    const std::size_t width = png.header.width;
    return "pixel (" + std::to_string(offset % width) + ", " + std::to_string(offset / width) + ")";
}

Refusal NotInPalette(const DecodedPNG& png, std::size_t offset, std::uint32_t colour) {
    // Six digits and the terminating null fit, as a key has no more than 24 bits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    return Refusal{PixelPlace(png, offset) + " has colour #" + hex + ", which is not in the palette"};
}

Refusal Transparent(const DecodedPNG& png, std::size_t offset) {
    return Refusal{PixelPlace(png, offset) + " is fully transparent, and the picture has no transparent colour"};
}

// The first pixel whose entry lost its colour or became transparent, or
// the pixel count when every used entry stands as in the palette.
std::size_t FirstChangedEntry(const DecodedPNG& png, const PNGPalette& palette) {
    std::array<bool, kPaletteEntries> same{};
    // A PNG may carry fewer entries than the picture's palette. Those it lacks stay false in same,
    // so a pixel pointing at one counts as changed.
    for (std::size_t i = 0; i < png.palette.size() && i < palette.size(); ++i) {
        const PNGPaletteEntry& entry = png.palette[i];
        same[i] = entry.alpha == 255 && PNGColor{entry.red, entry.green, entry.blue} == palette[i];
    }
    for (std::size_t offset = 0; offset < png.indices.size(); ++offset)
        if (!same[png.indices[offset]]) return offset;
    return png.indices.size();
}

}  // namespace

PNGPalette PNGPaletteOfScaled(const TPalette& scaled) {
    PNGPalette colours;
    // A TPalette holds four bytes per entry, in the order blue, green, red and one not read here.
    // Entry 2 has its blue at 8, green at 9 and red at 10.
    for (int i = 0; i < kPaletteEntries; ++i)
        colours[i] = PNGColor{Widened(scaled[4 * i + 2]), Widened(scaled[4 * i + 1]), Widened(scaled[4 * i])};
    return colours;
}

PNGPalette LayerPNGPalette() {
    TPalette grey;
    MakeLayerPalette(grey);
    PNGPalette colours;
    // Same byte order as above, but the values are taken as they are, without widening.
    for (int i = 0; i < kPaletteEntries; ++i) colours[i] = PNGColor{grey[4 * i + 2], grey[4 * i + 1], grey[4 * i]};
    return colours;
}

std::array<std::uint8_t, kPaletteEntries> LowestIndexOfColour(const PNGPalette& palette) {
    std::unordered_map<std::uint32_t, std::uint8_t> first;
    std::array<std::uint8_t, kPaletteEntries> lowest{};
    // try_emplace leaves an existing key alone, so going upwards the first index of a colour
    // stays. If entries 3 and 9 are equal, both get 3.
    for (int i = 0; i < kPaletteEntries; ++i)
        lowest[i] = first.try_emplace(Key(palette[i].red, palette[i].green, palette[i].blue), static_cast<std::uint8_t>(i))
                        .first->second;
    return lowest;
}

Result<std::vector<std::uint8_t>> IndicesOfIndexedPNG(const DecodedPNG& png, const PNGPalette& palette) {
    if (!png.Indexed())
        return Refusal{"is not an indexed PNG; a COD layer's grey palette repeats colours, so only the indices "
                       "of an indexed PNG tell its pixels"};
    // A result equal to the number of pixels means that no pixel uses a changed entry.
    if (const std::size_t changed = FirstChangedEntry(png, palette); changed < png.indices.size())
        return Refusal{PixelPlace(png, changed) + " uses palette entry " + std::to_string(png.indices[changed]) +
                       ", whose colour is not the layer's; a COD layer imports only with its own grey palette"};
    return png.indices;
}

Result<std::vector<std::uint8_t>> IndicesOfPNG(const DecodedPNG& png, const PNGPalette& palette,
                                                const OriginalIndex& original) {
    // Indices taken as they stand keep the choice between entries of equal colour, which matching
    // by colour could lose.
    if (png.Indexed() && FirstChangedEntry(png, palette) == png.indices.size()) return png.indices;

    // Each colour: its lowest index, and whether other entries share it.
    std::unordered_map<std::uint32_t, int> lowest;
    std::unordered_map<std::uint32_t, bool> shared;
    for (int i = 0; i < kPaletteEntries; ++i) {
        const std::uint32_t key = Key(palette[i].red, palette[i].green, palette[i].blue);
        // A failed insert means a lower entry has this colour already. If entries 5 and 9 are both
        // black, lowest holds 5 and black is marked as shared.
        if (!lowest.try_emplace(key, i).second) shared[key] = true;
    }
    const std::size_t count = png.Indexed() ? png.indices.size() : png.rgba.size() / 4;
    std::vector<std::uint8_t> indices(count);
    for (std::size_t offset = 0; offset < count; ++offset) {
        PNGPaletteEntry pixel;
        if (png.Indexed()) {
            pixel = png.palette[png.indices[offset]];
        } else {
            const std::uint8_t* rgba = &png.rgba[4 * offset];
            pixel = PNGPaletteEntry{rgba[0], rgba[1], rgba[2], rgba[3]};
        }
        // Tested before the colour lookup, since the hidden colour of a transparent pixel might
        // well be in the palette. Other alpha values are not looked at.
        if (pixel.alpha == 0) return Transparent(png, offset);
        const std::uint32_t key = Key(pixel.red, pixel.green, pixel.blue);
        const auto found = lowest.find(key);
        if (found == lowest.end()) return NotInPalette(png, offset, key);
        int index = found->second;
        // An empty original is allowed and leaves the lowest index; calling it would throw. With 5
        // and 9 both black, a black pixel that was 9 stays 9, while one that was 200, an entry of
        // another colour, becomes 5. The range test keeps -1 from being used as a palette index.
        if (shared.contains(key) && original) {
            const int before = original(offset);
            if (before >= 0 && before < kPaletteEntries && palette[before] == palette[index]) index = before;
        }
        indices[offset] = static_cast<std::uint8_t>(index);
    }
    return indices;
}

}  // namespace tharn
