// SPDX-License-Identifier: MIT
// The step-wise SS reader: the walk over the blocks of a sprite file, which
// the caller pulls one step at a time (next block; for a sprite block its
// header and frame table, then each frame's header and its pixels or packed
// data). spritedump prints between the steps; ReadSSFile fills the model.
// Nothing here prints. Every failure after the file header throws
// CheckedError, so a caller that printed before a step has printed exactly
// the lines before the failure.
#pragma once

#include <cstdint>
#include <optional>

#include "common/Input.h"
#include "formats/SSFormat.h"
#include "formats/SSModel.h"

namespace tharn {

class SSReader {
public:
    // input stands right behind a file header that passed the check.
    explicit SSReader(Input& input) : input_(input) {}

    // The header of the next block, or nothing where the walk ends (the read
    // position is at or behind the end of the file). Throws as
    // ReadBlockHeader does (a cut header, an unknown block's size below 8).
    std::optional<TBlockHeader> NextBlock();

    // A palette block behind its header: its entries as stored.
    SSPaletteBlock ReadPalette(const TBlockHeader& header);

    // A block of another tag: skipped by its size, or read with the body
    // its size gives it (cut at the end of the file).
    void SkipBlock(const TBlockHeader& header);
    SSUnknownBlock ReadUnknownBlock(const TBlockHeader& header);

    // A sprite block of block_size bytes behind its header: the 48-byte
    // header and the frame table; the frames follow one by one.
    TSpriteBlockStart ReadSpriteBlockStart(std::int32_t block_size);
    bool MoreFrames() const { return next_frame_ < frame_count_; }
    // The number of the frame NextFrameHeader reads next.
    std::int32_t NextFrameNumber() const { return static_cast<std::int32_t>(next_frame_); }
    // The header of the next frame while MoreFrames(), read at its place in
    // the frame data area (ReadFrameHeader, which may move the table's next
    // entry).
    TFrameHeader NextFrameHeader();
    // Where that header stood in the input.
    std::uint64_t FramePosition() const { return frame_position_; }
    // Behind the header just read, of a frame that is not empty: its pixels
    // (ReadFramePixels), or its packed data as stored (ReadFramePacked).
    TBuffer ReadFramePixels(const TFrameHeader& frame);
    TBuffer ReadFramePacked(const TFrameHeader& frame);

private:
    std::int32_t FrameNumber() const { return static_cast<std::int32_t>(next_frame_ - 1); }

    Input& input_;
    TSpriteList table_{0};
    std::uint64_t data_start_ = 0;
    std::uint64_t frame_position_ = 0;
    std::size_t next_frame_ = 0;
    std::size_t frame_count_ = 0;
};

// Reads the whole SS file into file: ExamineSSHeader, then the walk, every
// block kept with all of its bytes. On any verdict but kValid file is left
// as it was. Throws CheckedError where spritedump's walk fails, and where
// the walk goes back to a byte it has passed (it would never end, and the
// blocks would not follow each other).
HeaderVerdict ReadSSFile(Input& input, SSSpriteFile& file);

}  // namespace tharn
