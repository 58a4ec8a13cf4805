// SPDX-License-Identifier: MIT
// Writes the kinds of PNG the toolkit makes: 8-bit indexed and grey pictures
// of the game's formats, and truecolour pictures of a drawn scene.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "png/PNGImage.h"

namespace tharn {

class FileOutput;

// An 8-bit indexed picture: one index per pixel, rows top first without
// padding, and 1 to 256 palette entries that every index lies inside.
struct IndexedPNGImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint8_t> indices;
    std::span<const PNGColor> palette;
};

// An 8-bit grey picture: one sample per pixel, rows top first without
// padding. Its samples are values, not colours looked up in a palette, so
// every lossless re-save keeps them.
struct GreyPNGImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint8_t> samples;
};

// A truecolour picture as 32-bit words 0xFFRRGGBB in native byte order,
// rows top first without padding (the layout of a render Raster); the top
// byte is not written.
struct TrueColorPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint32_t* pixels = nullptr;
};

// The PNG file's bytes. A picture without pixels (a width or height of 0)
// cannot be a PNG: CheckedError on "PNG image". An image that breaks its
// own rules above (indices that do not fill it, a palette of more than 256
// entries or an index outside it) is a CheckedError too, naming the kind of
// image: no bytes are made for it.
std::vector<std::uint8_t> EncodeIndexedPNG(const IndexedPNGImage& image);
std::vector<std::uint8_t> EncodeGreyPNG(const GreyPNGImage& image);
std::vector<std::uint8_t> EncodeTrueColorPNG(const TrueColorPixels& image);

// The same written to a file through FileOutput; every failure, the empty
// picture included, throws CheckedError naming the file, and an empty
// picture is refused before the file is created.
void SaveIndexedPNG(const std::string& file_name, const IndexedPNGImage& image);
void SaveGreyPNG(const std::string& file_name, const GreyPNGImage& image);
void SaveTrueColorPNG(const std::string& file_name, const TrueColorPixels& image);

// The same written to a file the caller has created (in a folder it keeps
// open, say), which is then closed; failures name the output's file. The
// caller refuses an empty picture before it creates the file.
void WriteIndexedPNG(FileOutput& output, const IndexedPNGImage& image);
void WriteGreyPNG(FileOutput& output, const GreyPNGImage& image);
void WriteTrueColorPNG(FileOutput& output, const TrueColorPixels& image);

}  // namespace tharn
