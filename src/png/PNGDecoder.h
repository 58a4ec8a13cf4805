// SPDX-License-Identifier: MIT
// Reads any PNG of the standard: every colour type and bit depth, interlaced
// or not.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Input.h"
#include "png/PNGImage.h"
#include "png/PNGLimits.h"

namespace tharn {

enum class PNGDecodeStatus {
    kDecoded,
    kNotPNG,   // the file does not begin with the PNG signature
    kDamaged,  // a PNG that breaks the standard (two palettes, say), or is cut short
    kTooBig,   // a PNG beyond the decoder's limits (PNGDecodeLimits)
};

// The outcome of one decode. A palette image gives its indices and its
// palette, every other image 8-bit RGBA; 16-bit samples are rounded to the
// nearest 8-bit value, (v * 255 + 32767) / 65535. Nothing is converted
// otherwise: no gamma, no background, no sBIT.
struct DecodedPNG {
    PNGDecodeStatus status = PNGDecodeStatus::kDamaged;
    std::string reason;  // why it was refused; empty when decoded
    PNGHeader header;    // as far as it was read (all of it when decoded)

    // kIndexed: one index per pixel, rows top first, every index inside
    // the palette; the palette with tRNS's alpha.
    std::vector<std::uint8_t> indices;
    std::vector<PNGPaletteEntry> palette;
    // Every other colour type: red, green, blue, alpha per pixel, rows top
    // first; tRNS's colour key gives alpha 0.
    std::vector<std::uint8_t> rgba;

    bool Decoded() const { return status == PNGDecodeStatus::kDecoded; }
    bool Indexed() const { return header.color_type == PNGColorType::kIndexed; }
};

// Decodes the PNG that starts at the input's position and runs to its end.
// Every answer about the file is in the result; a failed read of the device
// throws CheckedError as the input does.
DecodedPNG DecodePNG(Input& input, const PNGDecodeLimits& limits = {});

// The same over bytes in memory, which must stay alive during the call.
DecodedPNG DecodePNG(std::span<const std::uint8_t> bytes, const PNGDecodeLimits& limits = {});

// The first stage alone: the header (IHDR), for a caller that decides on
// the size before a pixel is read or a buffer allocated. kDecoded with the
// header and no pixels, or the answer DecodePNG gives for a file whose
// signature or header is at fault. Sizes beyond the decoder's limits are
// read as they stand (up to the standard's 2^31 - 1), so that the caller
// can name them. The input is left where it was.
DecodedPNG DecodePNGHeader(Input& input);

// The 8-bit value nearest to a 16-bit sample.
constexpr std::uint8_t NearestEightBit(std::uint16_t sample) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(sample) * 255u + 32767u) / 65535u);
}

}  // namespace tharn
