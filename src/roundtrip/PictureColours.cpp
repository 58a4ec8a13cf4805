// SPDX-License-Identifier: MIT
#include "roundtrip/PictureColours.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "formats/CODFormat.h"

namespace tharn {

namespace {

// Converts pictures between palette indices and PNG colours in both directions. For an export it
// builds the PNG palettes and expands indices to RGB. For an import it takes a PNG's indices as
// they stand when the whole palette survived, and otherwise finds each pixel's index by colour,
// with a callback to choose among entries that share one. COD layers have their own two ways back,
// by grey level or by index alone. The import functions return a refusal naming the first pixel
// that does not fit, counted row by row.
std::uint8_t Widened(std::uint8_t scaled) { return static_cast<std::uint8_t>(scaled | (scaled >> 6)); }

// Packs a colour as 0xRRGGBB, so it serves as a map key and prints directly as a hex colour: 255,
// 128, 0 becomes FF8000.
std::uint32_t Key(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// Turns an offset into column and row, both from 0: offset 23 at width 10 is pixel (3, 2). The
// width must not be 0, which holds for an offset of an existing pixel.
std::string PixelPlace(const DecodedPNG& png, std::size_t offset) {
    const std::size_t width = png.header.width;
    return "pixel (" + std::to_string(offset % width) + ", " + std::to_string(offset / width) + ")";
}

Refusal NotInPalette(const DecodedPNG& png, std::size_t offset, std::uint32_t colour) {
    // Six digits and the terminator fit, as a colour key never exceeds 24 bits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    return Refusal{PixelPlace(png, offset) + " has colour #" + hex + ", which is not in the palette"};
}

// One message for every alpha below 255: a half-transparent pixel has no
// more of a colour in the picture than a fully transparent one.
Refusal NotOpaque(const DecodedPNG& png, std::size_t offset) {
    return Refusal{PixelPlace(png, offset) + " is not opaque, and the picture has no transparent colour"};
}

// The colour and alpha of one pixel, through the palette of an indexed PNG.
PNGPaletteEntry PixelAt(const DecodedPNG& png, std::size_t offset) {
    // Relies on each index lying within the PNG's own palette, which may be shorter than the
    // picture's.
    if (png.Indexed()) return png.palette[png.indices[offset]];
    const std::uint8_t* rgba = &png.rgba[4 * offset];
    return PNGPaletteEntry{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// An indexed PNG holds one byte a pixel, any other four, in the order red, green, blue, alpha.
std::size_t PixelCount(const DecodedPNG& png) { return png.Indexed() ? png.indices.size() : png.rgba.size() / 4; }

// Whether the PNG holds the picture's palette itself: every entry, opaque,
// in its place. Only then are its indices the picture's as they stand; a
// palette an optimizer cut short, reordered or merged may keep the colours
// of the entries in use and still have lost which of several entries of
// one colour a pixel had.
bool HoldsThePalette(const DecodedPNG& png, const PNGPalette& palette) {
    // Equal sizes are required first, which also keeps the loop inside the PNG's palette.
    if (!png.Indexed() || png.palette.size() != palette.size()) return false;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const PNGPaletteEntry& entry = png.palette[i];
        if (entry.alpha != 255 || !(PNGColor{entry.red, entry.green, entry.blue} == palette[i])) return false;
    }
    return true;
}

// The first pixel whose entry lost its colour or became transparent, or
// the pixel count when every used entry stands as in the palette.
std::size_t FirstChangedEntry(const DecodedPNG& png, const PNGPalette& palette) {
    // Starts as all false, so an index beyond the end of a shortened PNG palette counts as
    // changed. Entries that differ but are used by no pixel do no harm, because only the pixels
    // are searched.
    std::array<bool, kPaletteEntries> same{};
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
    for (int i = 0; i < kPaletteEntries; ++i)
        colours[i] = PNGColor{Widened(scaled[4 * i + 2]), Widened(scaled[4 * i + 1]), Widened(scaled[4 * i])};
    return colours;
}

// Takes a palette as the file stores it and scales a copy; one that is already scaled belongs in
// PNGPaletteOfScaled, or it would be scaled twice.
PNGPalette ExportPalette(const TPalette& stored) {
    TPalette scaled = stored;
    ScalePalette(scaled);
    return PNGPaletteOfScaled(scaled);
}

// Every index gets a colour of its own, so the index can be read back from the colour alone, as
// GreyLevelsOfPNG does.
PNGPalette GreyLevelPalette() {
    PNGPalette palette{};
    for (int index = 0; index < kPaletteEntries; ++index) {
        const auto grey = static_cast<std::uint8_t>(index);
        palette[static_cast<std::size_t>(index)] = PNGColor{grey, grey, grey};
    }
    return palette;
}

// Writes three bytes a pixel, so rgb needs room for 3 * count bytes.
void ColoursOfIndices(const std::uint8_t* indices, std::size_t count, const PNGPalette& palette, std::uint8_t* rgb) {
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        const PNGColor& colour = palette[indices[i]];
        rgb[0] = colour.red;
        rgb[1] = colour.green;
        rgb[2] = colour.blue;
    }
}

PNGPalette LayerPNGPalette() {
    TPalette grey;
    MakeLayerPalette(grey);
    PNGPalette colours;
    // The bytes are taken as they are, without the widening of PNGPaletteOfScaled. An older COD
    // manifest's PNG is compared with exactly these colours, so a change here would make it
    // refused.
    for (int i = 0; i < kPaletteEntries; ++i) colours[i] = PNGColor{grey[4 * i + 2], grey[4 * i + 1], grey[4 * i]};
    return colours;
}

std::array<std::uint8_t, kPaletteEntries> LowestIndexOfColour(const PNGPalette& palette) {
    std::unordered_map<std::uint32_t, std::uint8_t> first;
    std::array<std::uint8_t, kPaletteEntries> lowest{};
    for (int i = 0; i < kPaletteEntries; ++i)
        lowest[i] = first.try_emplace(Key(palette[i].red, palette[i].green, palette[i].blue), static_cast<std::uint8_t>(i))
                        .first->second;
    return lowest;
}

// Never searches by colour: the indices are returned untouched once every entry in use is found
// opaque and with the layer's colour.
Result<std::vector<std::uint8_t>> IndicesOfIndexedPNG(const DecodedPNG& png, const PNGPalette& palette) {
    if (!png.Indexed())
        return Refusal{"is not an indexed PNG; a COD layer's grey palette repeats colours, so only the indices "
                       "of an indexed PNG tell its pixels"};
    // A result equal to the pixel count means that no pixel uses a changed entry.
    if (const std::size_t changed = FirstChangedEntry(png, palette); changed < png.indices.size())
        return Refusal{PixelPlace(png, changed) + " uses palette entry " + std::to_string(png.indices[changed]) +
                       ", whose colour is not the layer's; a COD layer imports only with its own grey palette"};
    return png.indices;
}

Result<std::vector<std::uint8_t>> GreyLevelsOfPNG(const DecodedPNG& png) {
    const std::size_t count = PixelCount(png);
    std::vector<std::uint8_t> levels(count);
    for (std::size_t offset = 0; offset < count; ++offset) {
        const PNGPaletteEntry pixel = PixelAt(png, offset);
        // Alpha is tested before the colour, so a transparent pixel is refused as such even when
        // its hidden colour is a grey.
        if (pixel.alpha != 255) return NotOpaque(png, offset);
        if (pixel.red != pixel.green || pixel.green != pixel.blue) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(Key(pixel.red, pixel.green, pixel.blue)));
            return Refusal{PixelPlace(png, offset) + " has colour #" + hex +
                           ", which is not a grey; a COD layer's values are the grey levels of its PNG"};
        }
        // The three channels are equal here, so any of them is the value: a pixel of 90, 90, 90
        // gives 90.
        levels[offset] = pixel.red;
    }
    return levels;
}

Result<std::vector<std::uint8_t>> IndicesOfPNG(const DecodedPNG& png, const PNGPalette& palette,
                                                const OriginalIndex& original) {
    // With the full palette in place the indices already say which of several equal entries is
    // meant, so the callback is not asked.
    if (HoldsThePalette(png, palette)) return png.indices;

    // Each colour: its lowest index, and whether other entries share it.
    std::unordered_map<std::uint32_t, int> lowest;
    std::unordered_map<std::uint32_t, bool> shared;
    for (int i = 0; i < kPaletteEntries; ++i) {
        const std::uint32_t key = Key(palette[i].red, palette[i].green, palette[i].blue);
        // The insert fails when a lower entry has the same colour; that entry keeps its place and
        // the colour is marked as shared.
        if (!lowest.try_emplace(key, i).second) shared[key] = true;
    }
    const std::size_t count = PixelCount(png);
    std::vector<std::uint8_t> indices(count);
    for (std::size_t offset = 0; offset < count; ++offset) {
        const PNGPaletteEntry pixel = PixelAt(png, offset);
        if (pixel.alpha != 255) return NotOpaque(png, offset);
        const std::uint32_t key = Key(pixel.red, pixel.green, pixel.blue);
        const auto found = lowest.find(key);
        if (found == lowest.end()) return NotInPalette(png, offset, key);
        int index = found->second;
        // The callback may be empty, and is asked only where the colour leaves a choice.
        if (shared.contains(key) && original) {
            const int before = original(offset);
            // The old index counts only if it still shows the pixel's present colour. With entries
            // 3 and 9 both red, a red pixel that was 9 stays 9; one that was 20, of another
            // colour, was edited and takes 3, as does one answered with -1.
            if (before >= 0 && before < kPaletteEntries && palette[before] == palette[index]) index = before;
        }
        indices[offset] = static_cast<std::uint8_t>(index);
    }
    return indices;
}

}  // namespace tharn
