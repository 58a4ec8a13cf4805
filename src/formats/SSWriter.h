// SPDX-License-Identifier: MIT
// The SS writer: an SSSpriteFile back to its bytes, the packing of a
// frame's pixels, and a builder of new files from plain frames. Errors
// follow the rule of every writer in src/formats (see TTWriter.h): a model
// that cannot be written is refused with its reason; only SaveSS's I/O
// throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/Result.h"
#include "formats/SSModel.h"

namespace tharn {

// Packs pixels into run packets (count 1 to 255, value) and literal packets
// (0, count 0 to 255, the bytes). Three or more equal pixels become a run, and
// so do two when no literal is being collected; everything else is gathered
// into literals of at most 255 bytes. Packets run on across row ends.
std::vector<std::uint8_t> PackFramePixels(const std::uint8_t* pixels, std::size_t count);

// The bytes of the SS file: "SS4M" and Bytes4To7, then every block in
// order. A palette block is its header as it stands, the entry count and
// the entries; a block of another tag its header and body; a sprite block
// its bytes as read while it holds them (and, should its frames reach
// outside them, while it stands where it was read), or else its new layout
// (SSSpriteBlock). A file that ReadSSFile filled and nobody changed gives
// its bytes back exactly. Refused: a palette block of another tag or with
// more than 256 entries, an unknown block whose tag is a known one, whose
// size is below 8 or whose body is not as long as its size says (shorter is
// allowed for the last block), and a sprite block too large for its 32-bit
// size.
Result<std::vector<std::uint8_t>> EncodeSS(const SSSpriteFile& file);

// Writes EncodeSS's bytes to path. A refused file writes nothing; a failure
// to create or write throws CheckedError.
Result<void> SaveSS(const std::string& path, const SSSpriteFile& file);

// One frame of a new sprite: Width x Height palette indices, top row first.
// A frame with a width or height of 0 is empty and carries no pixels.
struct SSFramePicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// What a new SS file holds: one palette block with the first PaletteEntries
// entries of Palette (6-bit colour bytes, blue, green, red; each entry names
// its own index), then one sprite block per element of Sprites, each holding
// its frames in order.
struct SSContents {
    TPalette Palette{};
    std::int32_t PaletteEntries = 256;
    std::vector<std::vector<SSFramePicture>> Sprites;
};

// The SSSpriteFile of the contents: file header bytes 4 to 7 zero, the
// palette block with its exact size, and sprite blocks whose 48-byte header
// and frame headers are zero but for the frame count, width and height.
// Refused: a palette entry count outside 0 to 256, a colour byte above 63,
// a frame with a negative size, more than 2^31 - 1 pixels or a pixel count
// that is not Width x Height.
Result<SSSpriteFile> BuildSSFile(const SSContents& contents);

// EncodeSS of BuildSSFile.
Result<std::vector<std::uint8_t>> EncodeSS(const SSContents& contents);

}  // namespace tharn
