// SPDX-License-Identifier: MIT
// The colours of an exported picture, and the way back from the pixels of a
// PNG (as an image editor or an optimizer saved it) to the picture's
// palette indices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/Palette.h"
#include "common/Result.h"
#include "png/PNGDecoder.h"
#include "png/PNGImage.h"

namespace tharn {

using PNGPalette = std::array<PNGColor, kPaletteEntries>;

// The PNG colours of a palette that a converter scaled (ScalePalette): a
// 6-bit component c, shown as c << 2, becomes (c << 2) | (c >> 4), so that
// 63 is 255 and white is white.
PNGPalette PNGPaletteOfScaled(const TPalette& scaled);

// layerdump's grey palette as PNG colours.
PNGPalette LayerPNGPalette();
// The colours tharn export gives a picture whose palette is stored as the
// game stores it (6-bit components): PNGPaletteOfScaled of its ScalePalette.
PNGPalette ExportPalette(const TPalette& stored);
// The colours of a COD layer exported as grey levels: index v is grey v.
PNGPalette GreyLevelPalette();
// The exported colours of count palette indices, three bytes (red, green,
// blue) each into rgb, which has room for them: what a viewer of the
// exported PNG sees.
void ColoursOfIndices(const std::uint8_t* indices, std::size_t count, const PNGPalette& palette, std::uint8_t* rgb);

// The index a pixel had before the edit, by its offset (row by row from the
// top), or -1 where the caller knows no better than the rule's default.
using OriginalIndex = std::function<int(std::size_t offset)>;

// The palette indices of a decoded PNG for a picture with this palette. An
// indexed PNG that holds the palette itself (all 256 entries, opaque, each
// in its place) gives its indices as they stand. Any other PNG, indexed
// ones included, is matched colour by colour: a colour of one entry gives
// that entry; one that several entries share gives the pixel's original
// index where that entry has the colour, else the lowest of them. Refused:
// a colour in no entry ("pixel (X, Y) has colour #RRGGBB, which is not in
// the palette") and a pixel that is not opaque, fully or half transparent
// alike.
Result<std::vector<std::uint8_t>> IndicesOfPNG(const DecodedPNG& png, const PNGPalette& palette,
                                                const OriginalIndex& original);

// A COD layer exported as grey levels: each pixel's grey is its value, in
// a PNG of any kind (an indexed one through its palette). Refused: a pixel
// that is not opaque or not a grey.
Result<std::vector<std::uint8_t>> GreyLevelsOfPNG(const DecodedPNG& png);

// A COD layer exported with layerdump's grey palette, whose colours repeat:
// only the indexed PNG whose used entries keep their colours; refused
// otherwise.
Result<std::vector<std::uint8_t>> IndicesOfIndexedPNG(const DecodedPNG& png, const PNGPalette& palette);

// For each index, the lowest index of the same colour (itself when no lower
// entry shares it).
std::array<std::uint8_t, kPaletteEntries> LowestIndexOfColour(const PNGPalette& palette);

}  // namespace tharn
