// SPDX-License-Identifier: MIT
#include "formats/SSReader.h"

#include <algorithm>
#include <cassert>

#include "common/CheckedError.h"

namespace tharn {

// Walks an SS file block by block through one shared Input, whose position is where the next step
// reads. ReadSSFile checks the file header, then loops: NextBlock gives a header, KindOfBlock
// picks the branch, and that branch has to leave the input at the next header. Within a sprite
// block ReadSpriteBlockStart must come first, since NextFrameHeader works from the table, data
// start and counters it sets; the frame readers then take their number from the counter
// NextFrameHeader has advanced.
std::optional<TBlockHeader> SSReader::NextBlock() {
    if (input_.AtEnd()) return std::nullopt;
    return ReadBlockHeader(input_);
}

SSPaletteBlock SSReader::ReadPalette(const TBlockHeader& header) {
    return SSPaletteBlock{header, ReadPaletteEntries(input_)};
}

void SSReader::SkipBlock(const TBlockHeader& header) { SkipBlockBody(input_, header); }

SSUnknownBlock SSReader::ReadUnknownBlock(const TBlockHeader& header) {
    // NextBlock throws for an unknown block's size below 8, so this unsigned difference does not
    // wrap: size 20 gives a body of 12 bytes.
    const std::uint64_t body_size = static_cast<std::uint64_t>(header.Size) - kBlockHeaderSize;
    // Never more than the file holds: a size reaching past its end ends the walk.
    TBuffer body(static_cast<std::size_t>(std::min(body_size, input_.Remaining())));
    const std::uint64_t start = input_.Position();
    input_.ReadExact(body.data(), body.size());
    // Back to the body's first byte, because SkipBlockBody counts from there. The walk then goes
    // on at the same place as after SkipBlock, even when the body was cut.
    input_.Seek(static_cast<std::int64_t>(start));
    SkipBlockBody(input_, header);
    return SSUnknownBlock{header, std::move(body)};
}

TSpriteBlockStart SSReader::ReadSpriteBlockStart(std::int32_t block_size) {
    TSpriteBlockStart start = ReadSpriteBlockHeader(input_);
    start.Table = ReadFrameTable(input_, start.FrameCount, block_size);
    table_ = start.Table;
    // Right behind the table: the frame offsets count from here.
    data_start_ = input_.Position();
    next_frame_ = 0;
    frame_count_ = static_cast<std::size_t>(start.FrameCount);
    return start;
}

TFrameHeader SSReader::NextFrameHeader() {
    assert(MoreFrames());
    // Offsets are signed. With the data at 1000, an entry of -100 gives 900, in front of the data
    // area.
    frame_position_ = data_start_ + static_cast<std::uint64_t>(std::int64_t{table_[next_frame_]});
    return ReadFrameHeader(input_, data_start_, table_, next_frame_++);
}

TBuffer SSReader::ReadFramePixels(const TFrameHeader& frame) {
    // The qualifier is needed: without it the name would find this member, not the free function.
    return tharn::ReadFramePixels(input_, frame, FrameNumber());
}

TBuffer SSReader::ReadFramePacked(const TFrameHeader& frame) {
    return tharn::ReadFramePacked(input_, frame, FrameNumber());
}

namespace {

// A sprite block and its frames, kept with its bytes from block_start to
// where the walk goes on.
SSSpriteBlock ReadSpriteBlock(Input& input, SSReader& reader, const TBlockHeader& header,
                              std::uint64_t block_start) {
    const TSpriteBlockStart start = reader.ReadSpriteBlockStart(header.Size);
    std::uint64_t lowest_read = block_start;
    std::uint64_t highest_read = input.Position();
    std::vector<SSFrame> frames;
    while (reader.MoreFrames()) {
        SSFrame frame{reader.NextFrameHeader(), {}};
        lowest_read = std::min(lowest_read, reader.FramePosition());
        if (!IsEmptyFrame(frame.Header)) frame.Packed = reader.ReadFramePacked(frame.Header);
        highest_read = std::max(highest_read, input.Position());
        frames.push_back(std::move(frame));
    }
    // The block ends where its last frame in table order left the input, whatever header.Size
    // says.
    const std::uint64_t block_end = input.Position();
    // This must stand before the subtraction below, which is unsigned: a block from 500 to 400
    // would ask for a huge buffer.
    if (block_end <= block_start)
        throw CheckedError(input.Name(), "the sprite block at byte " + std::to_string(block_start) +
                                             " sends the walk over the blocks back to byte " +
                                             std::to_string(block_end));
    TBuffer bytes(static_cast<std::size_t>(block_end - block_start));
    // A second pass over the same bytes, now raw. It ends at block_end again, where the walk goes
    // on.
    input.Seek(static_cast<std::int64_t>(block_start));
    input.ReadExact(bytes.data(), bytes.size());
    // For a block from 100 to 300, a frame header at 80 or packed data reaching to 340 makes this
    // true.
    const bool reads_outside = lowest_read < block_start || highest_read > block_end;
    return SSSpriteBlock::AsRead(header, start, std::move(frames), std::move(bytes), block_start, reads_outside);
}

}  // namespace

HeaderVerdict ReadSSFile(Input& input, SSSpriteFile& file) {
    std::array<std::uint8_t, kSSFileHeaderSize> file_header{};
    const HeaderVerdict verdict = ExamineSSHeader(input, file_header);
    if (verdict != HeaderVerdict::kValid) return verdict;
    SSSpriteFile read;
    std::copy(file_header.begin() + 4, file_header.end(), read.Bytes4To7.begin());
    SSReader reader(input);
    for (;;) {
        // Taken before NextBlock moves the input, so that a sprite block's bytes include its block
        // header.
        const std::uint64_t block_start = input.Position();
        const std::optional<TBlockHeader> header = reader.NextBlock();
        if (!header) break;
        switch (KindOfBlock(*header)) {
            case BlockKind::kPalette:
                read.Blocks.emplace_back(reader.ReadPalette(*header));
                break;
            case BlockKind::kSprite:
                read.Blocks.emplace_back(ReadSpriteBlock(input, reader, *header, block_start));
                break;
            case BlockKind::kUnknown:
                read.Blocks.emplace_back(reader.ReadUnknownBlock(*header));
                break;
        }
    }
    // The caller's file changes only here, so a throw in the middle of the walk leaves it
    // untouched too.
    file = std::move(read);
    return HeaderVerdict::kValid;
}

}  // namespace tharn
