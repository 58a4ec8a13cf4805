// SPDX-License-Identifier: MIT
#include "formats/SSModel.h"

#include <algorithm>
#include <limits>

#include "formats/SSWriter.h"

namespace tharn {

namespace {

// Keeps a sprite block in one of two states: exactly as it was read, with its original bytes and
// table, or laid out anew from its frames. AsRead sets up the first state, and an edit that is
// accepted changes the block and then runs LayOutAnew, which drops the original bytes and derives
// table, packed lengths and block size again. Frames that are put in whole by a constructor or an
// edit first lose their packed data if they have no pixels. The palette functions at the end work
// out the colours that apply at a given block of a file.
constexpr std::int64_t kLargestSize = std::numeric_limits<std::int32_t>::max();

// An empty frame owns no packed data in a new layout: after the last frame
// the walk goes on right behind its header.
SSFrame WithoutPackedIfEmpty(SSFrame frame) {
    if (IsEmptyFrame(frame.Header)) frame.Packed.clear();
    return frame;
}

}  // namespace

SSSpriteBlock::SSSpriteBlock() { LayOutAnew(); }

SSSpriteBlock::SSSpriteBlock(std::vector<SSFrame> frames,
                             const std::array<std::uint8_t, kSpriteHeaderUnreadSize>& bytes0to43)
    : bytes0to43_(bytes0to43) {
    for (SSFrame& frame : frames) frames_.push_back(WithoutPackedIfEmpty(std::move(frame)));
    LayOutAnew();
}

SSSpriteBlock SSSpriteBlock::AsRead(const TBlockHeader& header, const TSpriteBlockStart& start,
                                    std::vector<SSFrame> frames, TBuffer bytes, std::uint64_t position,
                                    bool reads_outside) {
    // The default constructor lays out an empty block, and the assignments below replace that.
    // LayOutAnew must not follow them, as it would discard the stored bytes and offsets.
    SSSpriteBlock block;
    block.header_ = header;
    block.bytes0to43_ = start.Bytes0To43;
    block.table_ = start.Table;
    block.frames_ = std::move(frames);
    block.bytes_as_read_ = std::move(bytes);
    block.position_as_read_ = position;
    block.reads_outside_ = reads_outside;
    return block;
}

// Has to run after each change to the frames or header bytes. Two frames with 100 and 40 packed
// bytes get the offsets 0 and 160, the end entry 260 and a block size of 56 + 8 + 260 = 324.
void SSSpriteBlock::LayOutAnew() {
    bytes_as_read_.clear();
    reads_outside_ = false;
    table_.assign(frames_.size() + 1, 0);
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        table_[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
        frames_[i].Header.PackedLength =
            static_cast<std::int32_t>(std::min<std::size_t>(frames_[i].Packed.size(), kLargestSize));
        offset += static_cast<std::int64_t>(kFrameHeaderSize + frames_[i].Packed.size());
    }
    table_.back() = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
    const std::int64_t size = kFrameTableStart + 4 * static_cast<std::int64_t>(frames_.size()) + offset;
    // Decided on the 64-bit size, because the header field below holds only its low 32 bits.
    too_large_ = size > kLargestSize;
    header_ = TBlockHeader{kSpriteTag, static_cast<std::int32_t>(static_cast<std::uint32_t>(size))};
}

// Each refusal comes before the first change, so a refused call leaves the block as it was,
// original bytes included.
Result<void> SSSpriteBlock::SetFramePixels(std::size_t index, std::int32_t width, std::int32_t height,
                                           const TBuffer& pixels) {
    if (index >= frames_.size()) return Refusal{"SS sprite block has no frame " + std::to_string(index)};
    if (width < 0 || height < 0) return Refusal{"SS frame size is negative"};
    // Neither factor is negative here, so the product stays below 2^62 and cannot overflow.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Readers take width x height as a 32-bit signed product.
    if (count > static_cast<std::uint64_t>(kLargestSize))
        return Refusal{"SS frame has more pixels than a 32-bit count"};
    if (pixels.size() != count)
        return Refusal{"SS frame of " + std::to_string(width) + " x " + std::to_string(height) + " pixels holds " +
                       std::to_string(pixels.size())};
    SSFrame& frame = frames_[index];
    frame.Header.Width = width;
    frame.Header.Height = height;
    // Tests the width and height just stored, so it has to come after them; a 0 x 5 frame gets no
    // packed data.
    frame.Packed = IsEmptyFrame(frame.Header) ? TBuffer{} : PackFramePixels(pixels.data(), pixels.size());
    LayOutAnew();
    return {};
}

// The PackedLength that comes with the frame does not matter, since LayOutAnew sets it from the
// size of Packed.
Result<void> SSSpriteBlock::SetFrame(std::size_t index, SSFrame frame) {
    if (index >= frames_.size()) return Refusal{"SS sprite block has no frame " + std::to_string(index)};
    frames_[index] = WithoutPackedIfEmpty(std::move(frame));
    LayOutAnew();
    return {};
}

void SSSpriteBlock::AddFrame(SSFrame frame) {
    frames_.push_back(WithoutPackedIfEmpty(std::move(frame)));
    LayOutAnew();
}

void SSSpriteBlock::SetBytes0To43(const std::array<std::uint8_t, kSpriteHeaderUnreadSize>& bytes) {
    bytes0to43_ = bytes;
    // The offsets do not change, but the bytes as read still hold the old header and have to go.
    LayOutAnew();
}

TPalette PaletteOf(const SSPaletteBlock& block) {
    TPalette palette{};
    FillPalette(block.Entries, palette);
    return palette;
}

TPalette PaletteBefore(const SSSpriteFile& file, std::size_t block_index) {
    // Walks backwards from the block before block_index, so 3 looks at 2, 1 and 0. An index past
    // the end is cut to the block count and searches the whole file; without a palette block the
    // result is all zeros.
    for (std::size_t i = std::min(block_index, file.Blocks.size()); i-- > 0;)
        if (const auto* palette = std::get_if<SSPaletteBlock>(&file.Blocks[i])) return PaletteOf(*palette);
    return TPalette{};
}

}  // namespace tharn
