// SPDX-License-Identifier: MIT
// PNG files for the decoder's tests: pictures of every colour type and bit
// depth written by libspng's own encoder (not through the project's), and
// files put together chunk by chunk for the damaged and hostile cases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "png/PNGImage.h"
#include "support/TestSupport.h"

namespace tharn::test {

// A picture in the PNG's own sample values: samples[(y * width + x) *
// channels + c], each below 2^bit_depth.
struct SamplePicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 8;
    PNGColorType color_type = PNGColorType::kGrey;
    bool interlaced = false;
    std::vector<std::uint16_t> samples;
    std::vector<PNGColor> palette;                    // kIndexed only
    std::vector<std::uint8_t> palette_alpha;          // tRNS of a palette picture
    std::optional<std::vector<std::uint16_t>> key;    // tRNS colour key: grey, or red, green, blue

    int Channels() const;
};

// A picture whose samples run through the whole range of the bit depth in
// a pattern that differs from pixel to pixel and channel to channel; palette
// pictures get 2^bit_depth colours (at most 256) and an alpha for the first
// few when with_trns is set, the others a colour key taken from a pixel.
SamplePicture PatternPicture(std::uint32_t width, std::uint32_t height, PNGColorType color_type, int bit_depth,
                             bool interlaced, bool with_trns);

// What the decoder must give for it: red, green, blue, alpha per pixel,
// 8 bits each, a palette picture's colours looked up.
std::vector<std::uint8_t> ExpectedRGBA(const SamplePicture& picture);

// The picture as a PNG file written by libspng.
Bytes EncodeWithSpng(const SamplePicture& picture);

// One chunk: length, type, data and CRC.
Bytes Chunk(const std::string& type, const Bytes& data);
// The 13 bytes of an IHDR chunk's data.
Bytes IHDRData(std::uint32_t width, std::uint32_t height, int bit_depth, PNGColorType color_type, bool interlaced = false);
// Signature, then the chunks as given.
Bytes AssemblePNG(const std::vector<Bytes>& chunks);
// An IDAT chunk of the scanlines (each with its filter byte), compressed
// by zlib.
Bytes IDATChunk(const Bytes& scanlines);
Bytes IENDChunk();

// Qt's reading of a PNG as 8-bit RGBA (an independent decoder), or nothing
// when Qt refuses the file.
std::optional<std::vector<std::uint8_t>> DecodeRGBAWithQt(const Bytes& png, std::uint32_t& width, std::uint32_t& height);

}  // namespace tharn::test
