// SPDX-License-Identifier: MIT
// The model of a whole SS sprite file, every byte of it: what ReadSSFile
// (formats/SSReader.h) fills and EncodeSS (formats/SSWriter.h) writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/Result.h"
#include "formats/SSFormat.h"

namespace tharn {

// A palette block as stored: its header (the size field is kept as it
// stands; no reader consults it) and its entries, whose count is written in
// front of them.
struct SSPaletteBlock {
    TBlockHeader Header{kPaletteTag, 0};
    std::vector<SSPaletteEntry> Entries;
};

// A block of any other tag: its header and the bytes its size field gives
// it. Only the file's last block may hold fewer (its size reached past the
// end of the file, as the walk found it).
struct SSUnknownBlock {
    TBlockHeader Header;
    TBuffer Body;
};

// One frame: its header and its packed data as stored (PackedLength bytes,
// kept undecoded; none for an empty frame). DecodeFramePixels gives its
// pixels.
struct SSFrame {
    TFrameHeader Header;
    TBuffer Packed;
};

// A sprite block. A block read from a file holds its bytes as read, from its
// block header to where the walk over the blocks went on, and the writer
// gives them back unchanged: frames out of order, overlapping frames, gaps
// and odd size fields all come back as they were. Any change lays the block
// out anew: the frames one behind the other in order, each its 60-byte
// header and its packed data (none for an empty frame), the frame table and
// the block size to match; bytes that no frame owned are then dropped. The
// frames' packed data is kept as it was unless their pixels change.
class SSSpriteBlock {
public:
    // A new block of no frames.
    SSSpriteBlock();
    // A new block of these frames, laid out anew.
    explicit SSSpriteBlock(std::vector<SSFrame> frames,
                           const std::array<std::uint8_t, kSpriteHeaderUnreadSize>& bytes0to43 = {});

    // A block as the model reader found it at position in its file. bytes
    // are its bytes as read; reads_outside tells that its frames or its
    // table lie partly outside them (offsets that point before the block),
    // so that it can only be written as read where it stood.
    static SSSpriteBlock AsRead(const TBlockHeader& header, const TSpriteBlockStart& start, std::vector<SSFrame> frames,
                                TBuffer bytes, std::uint64_t position, bool reads_outside);

    // Tag "SS  " and the block size: as read, or that of the new layout.
    const TBlockHeader& Header() const { return header_; }
    const std::array<std::uint8_t, kSpriteHeaderUnreadSize>& Bytes0To43() const { return bytes0to43_; }
    // The frame offsets (as read, or of the new layout) and the end entry.
    const TSpriteList& Table() const { return table_; }
    const std::vector<SSFrame>& Frames() const { return frames_; }

    // The bytes as read, empty once the block changed (or for a new block).
    const TBuffer& BytesAsRead() const { return bytes_as_read_; }
    bool HoldsBytesAsRead() const { return !bytes_as_read_.empty(); }
    // Where the block stood in the file it was read from.
    std::uint64_t PositionAsRead() const { return position_as_read_; }
    // Its frames or table lie partly outside BytesAsRead: it may be written
    // as read only at PositionAsRead, or else it is laid out anew.
    bool ReadsOutside() const { return reads_outside_; }
    // The new layout's block size does not fit the 32-bit size field.
    bool TooLarge() const { return too_large_; }

    // Frame index becomes width x height pixels (top row first), packed anew
    // with PackFramePixels; its header keeps its other bytes. Refused: an
    // index beyond the frames, a negative size, more than 2^31 - 1 pixels
    // and a pixel count that is not width x height.
    Result<void> SetFramePixels(std::size_t index, std::int32_t width, std::int32_t height, const TBuffer& pixels);
    // Replaces frame index (an empty frame's packed data is dropped).
    Result<void> SetFrame(std::size_t index, SSFrame frame);
    void AddFrame(SSFrame frame);
    void SetBytes0To43(const std::array<std::uint8_t, kSpriteHeaderUnreadSize>& bytes);

private:
    // The frames one behind the other: offsets, end entry, block size.
    void LayOutAnew();

    TBlockHeader header_{kSpriteTag, 0};
    std::array<std::uint8_t, kSpriteHeaderUnreadSize> bytes0to43_{};
    TSpriteList table_{0};
    std::vector<SSFrame> frames_;
    TBuffer bytes_as_read_;
    std::uint64_t position_as_read_ = 0;
    bool reads_outside_ = false;
    bool too_large_ = false;
};

using SSBlock = std::variant<SSPaletteBlock, SSSpriteBlock, SSUnknownBlock>;

struct SSSpriteFile {
    std::array<std::uint8_t, 4> Bytes4To7{};  // of the file header, behind "SS4M"; read by no reader
    std::vector<SSBlock> Blocks;              // in file order
};

// The palette a palette block gives (FillPalette of its entries).
TPalette PaletteOf(const SSPaletteBlock& block);

// The palette spritedump draws the frames of Blocks[block_index] with: that
// of the last palette block in front of it, all black when there is none.
TPalette PaletteBefore(const SSSpriteFile& file, std::size_t block_index);

}  // namespace tharn
