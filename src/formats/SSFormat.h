// SPDX-License-Identifier: MIT
// The SS sprite file: its records and the reading steps of each part, as
// spritedump and the model reader (formats/SSReader.h) take them one after
// another. Nothing here prints; expected failures are verdicts, checked
// ones throw CheckedError.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Input.h"
#include "common/Limits.h"
#include "common/Palette.h"
#include "formats/HeaderVerdict.h"

namespace tharn {

// The SS sprite file: an 8-byte file header ("SS4M" and a value nobody
// reads), then tagged blocks up to the end of the file. Every number is
// little-endian and 32-bit signed, and sums, differences and products of
// them are 32-bit results (wrapping, computed without overflow in C++).

// Packed data or pixels of one frame; a new one is filled with zero bytes.
using TBuffer = std::vector<std::uint8_t>;
// A sprite block's N frame offsets, relative to the frame data area, and an
// end entry: the length of that area, so entry i + 1 ends frame i.
using TSpriteList = std::vector<std::int32_t>;

inline constexpr std::size_t kSSFileHeaderSize = 8;
inline constexpr std::array<std::uint8_t, 4> kSSMagic = {'S', 'S', '4', 'M'};
inline constexpr std::size_t kBlockHeaderSize = 8;
inline constexpr std::array<std::uint8_t, 4> kPaletteTag = {'L', 'A', 'P', ' '};
inline constexpr std::array<std::uint8_t, 4> kSpriteTag = {'S', 'S', ' ', ' '};
// Behind a sprite block's block header; its last 4 bytes hold the frame count.
inline constexpr std::size_t kSpriteBlockHeaderSize = 48;
inline constexpr std::size_t kSpriteHeaderUnreadSize = kSpriteBlockHeaderSize - 4;
// Block header, sprite block header: where the frame offsets begin.
inline constexpr std::int32_t kFrameTableStart = 56;
inline constexpr std::size_t kFrameHeaderSize = 60;
inline constexpr std::size_t kPaletteEntrySize = 4;

// A frame's pixel count may not exceed this many pixels per byte of its
// packed data, nor kPixelAllowance if that is more: a header that asks for
// far more pixels than its data could ever fill is refused before anything
// is allocated for it.
inline constexpr std::int64_t kPixelsPerPackedByte = Limits::kPixelsPerPackedByte;
inline constexpr std::int64_t kPixelAllowance = Limits::kSmallImageBytes;

struct TBlockHeader {
    std::array<std::uint8_t, 4> Tag{};
    std::int32_t Size = 0;  // of the whole block, these 8 bytes included

    bool operator==(const TBlockHeader&) const = default;
};

enum class BlockKind { kPalette, kSprite, kUnknown };

// A frame header (60 bytes: 16 not interpreted, width, height, 36 not
// interpreted) and the packed length the frame table gives the frame.
struct TFrameHeader {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // 0 for a frame taken to be its header alone; negative when the table's
    // entries are closer than a header apart (refused for a frame with pixels).
    std::int32_t PackedLength = 0;
    std::array<std::uint8_t, 16> Bytes0To15{};   // as stored
    std::array<std::uint8_t, 36> Bytes24To59{};  // as stored

    bool operator==(const TFrameHeader&) const = default;
};

// One palette block entry as stored: 6-bit components and the palette
// index (0 to 255) that the entry sets.
struct SSPaletteEntry {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Index = 0;

    bool operator==(const SSPaletteEntry&) const = default;
};

// The 48-byte header of a sprite block and its frame table.
struct TSpriteBlockStart {
    std::array<std::uint8_t, kSpriteHeaderUnreadSize> Bytes0To43{};  // not interpreted
    std::int32_t FrameCount = 0;
    TSpriteList Table;  // the N offsets as stored and the end entry
};

// True when the 8 bytes of a file header begin with "SS4M".
bool HasSSMagic(const std::array<std::uint8_t, kSSFileHeaderSize>& header);

// Reads the 8-byte file header from the start of the input: kValid when all
// 8 bytes were read and begin with "SS4M", kNotThisFormat otherwise (an SS
// file is never too large at this stage). The read position is then at the
// first block.
HeaderVerdict ExamineSSHeader(Input& input, std::array<std::uint8_t, kSSFileHeaderSize>& header);

// Reads a block header. Throws CheckedError when fewer than 8 bytes are left
// and when the size field of an unknown block, which is skipped by it, is
// below 8 (no block is shorter than its header). The size fields of palette
// and sprite blocks are taken as they stand.
TBlockHeader ReadBlockHeader(Input& input);

// The kind of a block by its tag, compared on all four bytes.
BlockKind KindOfBlock(const TBlockHeader& header);

// The tag as text, cut before its first zero byte.
std::string TagText(const TBlockHeader& header);

// Moves the read position, which stands right behind the block header, to the
// end of the block.
void SkipBlockBody(Input& input, const TBlockHeader& header);

// Reads the entry count and the entries (in one read) of a palette block
// behind its header, as stored. Throws CheckedError for a count outside 0
// to 256 (before reading the entries) or a short read.
std::vector<SSPaletteEntry> ReadPaletteEntries(Input& input);

// The palette the entries give: cleared, each entry's components stored in
// the slot it names (later ones win), scaled to 8 bits.
void FillPalette(const std::vector<SSPaletteEntry>& entries, TPalette& palette);

// ReadPaletteEntries, then FillPalette.
void ReadPaletteBlock(Input& input, TPalette& palette);

// Reads the 48-byte sprite block header behind the block header. Throws
// CheckedError when the frame count is negative or data is missing.
TSpriteBlockStart ReadSpriteBlockHeader(Input& input);

// ReadSpriteBlockHeader's frame count.
std::int32_t ReadFrameCount(Input& input);

// Reads the N frame offsets (in one read) and appends the end entry
// block_size - 56 - 4 x N. Throws CheckedError before allocating when the
// input holds fewer than 4 x N bytes.
TSpriteList ReadFrameTable(Input& input, std::int32_t frame_count, std::int32_t block_size);

// Reads the header of frame index at data_start + table[index] and works out
// its packed length. When table[index] is not below table[index + 1], the
// frame is its header alone: table[index + 1] becomes table[index] + 60 and
// the packed length 0. Throws CheckedError on a failed seek or short read.
TFrameHeader ReadFrameHeader(Input& input, std::uint64_t data_start, TSpriteList& table, std::size_t index);

// Width x height as a 32-bit signed product (wrapping, never undefined).
std::int32_t PixelProduct(std::int32_t width, std::int32_t height);

// A frame without pixels: width x height (32-bit) is 0 or less, or either
// dimension is negative.
bool IsEmptyFrame(const TFrameHeader& frame);

// For a frame that is not empty: checks its header against the BMP limits,
// its packed length against what is left of the input and its pixel count
// against what the packed data could fill, reads the packed data behind the
// header and decodes it. Returns the pixels, width x height bytes. Throws
// CheckedError (naming frame_number) before allocating for any failed check.
TBuffer ReadFramePixels(Input& input, const TFrameHeader& frame, std::int32_t frame_number);

// The packed data behind a frame header, as stored: PackedLength bytes.
// Throws CheckedError (naming frame_number) for a negative packed length
// and, before allocating, for one longer than what is left of the input.
TBuffer ReadFramePacked(Input& input, const TFrameHeader& frame, std::int32_t frame_number);

// Decodes a frame's packed data into its width x height pixels (none for an
// empty frame), after the checks of ReadFramePixels on its size and on what the
// packed data could fill; a failed check throws CheckedError naming file
// and frame_number, before anything is allocated.
TBuffer DecodeFramePixels(const TFrameHeader& frame, const TBuffer& packed, const std::string& file,
                          std::int32_t frame_number);

// Fills the first pixels of pixels (pixel_count bytes, zero on entry) from the
// packed_length bytes of packed: runs (n, v) of n pixels of v, and literals
// (0, n, n bytes). Stops at the last pixel or when no 2-byte packet header is
// left; a literal cut short by the end of the data copies the bytes there.
// Never reads or writes beyond either buffer, whatever the lengths say.
void DecodeFrame(const TBuffer& packed, TBuffer& pixels, std::int32_t packed_length, std::int32_t pixel_count);

}  // namespace tharn
