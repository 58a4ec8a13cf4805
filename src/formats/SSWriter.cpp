// SPDX-License-Identifier: MIT
#include "formats/SSWriter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/ByteOrder.h"
#include "common/CountedNoun.h"
#include "common/FileOutput.h"

namespace tharn {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A packet stores its count in one byte, so runs and collected literals both stop at 255; that
// keeps the casts to uint8_t in the packing code from cutting a count.
constexpr std::size_t kMaxPacketCount = 255;

void PutBytes(Bytes& out, const std::uint8_t* bytes, std::size_t count) { out.insert(out.end(), bytes, bytes + count); }

template <std::size_t kCount>
void PutBytes(Bytes& out, const std::array<std::uint8_t, kCount>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutBlockHeader(Bytes& out, const TBlockHeader& header) {
    PutBytes(out, header.Tag);   // tag
    PutI32(out, header.Size);    // size of the whole block, as it stands
}

// Writes the marker 0, the count, then the bytes: 7, 9 becomes 0, 2, 7, 9. No run packet has count
// 0, which is how a decoder tells the two apart. The caller must keep the literal to at most 255
// bytes.
void PutLiteral(Bytes& out, const Bytes& literal) {
    if (literal.empty()) return;
    PutU8(out, 0);
    PutU8(out, static_cast<std::uint8_t>(literal.size()));
    out.insert(out.end(), literal.begin(), literal.end());
}

// Both checks come before the first byte is put, so a refused block adds nothing to out. The size
// field is written as stored and is not compared with the number of entries.
std::optional<Refusal> PutPaletteBlock(Bytes& out, const SSPaletteBlock& block) {
    if (block.Header.Tag != kPaletteTag) return Refusal{"SS palette block's tag is not \"LAP \""};
    if (block.Entries.size() > kPaletteEntries)
        return Refusal{"SS palette block with " + std::to_string(block.Entries.size()) + " entries (0 to 256 allowed)"};
    PutBlockHeader(out, block.Header);
    PutI32(out, static_cast<std::int32_t>(block.Entries.size()));  // entry count
    for (const SSPaletteEntry& entry : block.Entries) {
        PutU8(out, entry.Blue);
        PutU8(out, entry.Green);
        PutU8(out, entry.Red);
        PutU8(out, entry.Index);  // the index this entry sets
    }
    return std::nullopt;
}

std::optional<Refusal> PutUnknownBlock(Bytes& out, const SSUnknownBlock& block, bool last) {
    const std::string tag = "SS block \"" + TagText(block.Header) + "\"";
    if (KindOfBlock(block.Header) != BlockKind::kUnknown) return Refusal{tag + " is a known block kind"};
    // Must come before the subtraction below: in size_t, a size of 7 less 8 would wrap to a huge
    // body size.
    if (block.Header.Size < static_cast<std::int32_t>(kBlockHeaderSize))
        return Refusal{tag + " has a size below 8"};
    const auto body_size = static_cast<std::size_t>(block.Header.Size) - kBlockHeaderSize;
    // A reader finds the next block by this size, so a short body would put every later block out
    // of place; only the last block has nothing behind it. With Size 20 the body must be 12 bytes,
    // and 10 pass only at the end of the file.
    if (block.Body.size() > body_size || (!last && block.Body.size() != body_size))
        return Refusal{tag + " holds " + Counted(block.Body.size(), "byte", "bytes") + ", its size says " +
                       std::to_string(body_size)};
    PutBlockHeader(out, block.Header);
    out.insert(out.end(), block.Body.begin(), block.Body.end());
    return std::nullopt;
}

// The new layout: the frames one behind the other, as SSSpriteBlock's
// header and table give it.
void PutLaidOutSpriteBlock(Bytes& out, const SSSpriteBlock& block) {
    PutBlockHeader(out, block.Header());
    PutBytes(out, block.Bytes0To43());                               // sprite block header bytes 0 to 43
    PutI32(out, static_cast<std::int32_t>(block.Frames().size()));  // header bytes 44 to 47: frame count
    // Counts by frames, not by table entries, because the table's end entry is not stored: readers
    // work it out from the block size. For 2 frames the table has 3 entries and 2 are written.
    for (std::size_t i = 0; i < block.Frames().size(); ++i) PutI32(out, block.Table()[i]);  // frame offsets
    for (const SSFrame& frame : block.Frames()) {
        PutBytes(out, frame.Header.Bytes0To15);   // frame header bytes 0 to 15: not interpreted
        PutI32(out, frame.Header.Width);          // bytes 16 to 19: width
        PutI32(out, frame.Header.Height);         // bytes 20 to 23: height
        PutBytes(out, frame.Header.Bytes24To59);  // bytes 24 to 59: not interpreted
        out.insert(out.end(), frame.Packed.begin(), frame.Packed.end());
    }
}

std::optional<Refusal> PutSpriteBlock(Bytes& out, const SSSpriteBlock& block) {
    // out holds the file from its first byte, so its size is the position where this block will
    // begin. Bytes whose offsets reach outside the block are right only if that equals the
    // position they were read at.
    if (block.HoldsBytesAsRead() && (!block.ReadsOutside() || out.size() == block.PositionAsRead())) {
        PutBytes(out, block.BytesAsRead().data(), block.BytesAsRead().size());
        return std::nullopt;
    }
    if (block.HoldsBytesAsRead()) {
        // Moved, and reading bytes outside itself: only a layout of its own
        // keeps its frames.
        SSSpriteBlock laid_out(block.Frames(), block.Bytes0To43());
        // Goes one level deep at most: the new block holds no bytes as read, so the second call
        // passes both branches and reaches the size check and the new layout.
        return PutSpriteBlock(out, laid_out);
    }
    if (block.TooLarge()) return Refusal{"SS sprite block too large for its 32-bit size"};
    PutLaidOutSpriteBlock(out, block);
    return std::nullopt;
}

std::optional<Refusal> PutBlock(Bytes& out, const SSBlock& block, bool last) {
    if (const auto* palette = std::get_if<SSPaletteBlock>(&block)) return PutPaletteBlock(out, *palette);
    if (const auto* sprite = std::get_if<SSSpriteBlock>(&block)) return PutSpriteBlock(out, *sprite);
    return PutUnknownBlock(out, std::get<SSUnknownBlock>(block), last);
}

// Readers take width x height as a 32-bit signed product, so a frame must
// keep within it to be read back with the pixels it was written with.
std::optional<Refusal> FrameFault(const SSFramePicture& frame) {
    // Negative sizes have to be refused before the casts below, which would turn them into huge
    // unsigned values.
    if (frame.Width < 0 || frame.Height < 0) return Refusal{"SS frame size is negative"};
    // Multiplied in 64 bits, where two 31-bit sizes cannot overflow. 65536 x 65536 gives 2^32 here
    // and is refused; as a 32-bit product it would wrap to 0 and the frame would read back as
    // empty.
    const std::uint64_t pixels = static_cast<std::uint64_t>(frame.Width) * static_cast<std::uint64_t>(frame.Height);
    if (pixels > static_cast<std::uint64_t>(INT32_MAX)) return Refusal{"SS frame has more pixels than a 32-bit count"};
    if (frame.Pixels.size() != pixels)
        return Refusal{"SS frame of " + std::to_string(frame.Width) + " x " + std::to_string(frame.Height) +
                       " pixels holds " + std::to_string(frame.Pixels.size())};
    return std::nullopt;
}

Result<SSPaletteBlock> BuildPaletteBlock(const SSContents& contents) {
    if (contents.PaletteEntries < 0 || contents.PaletteEntries > kPaletteEntries)
        return Refusal{"SS palette entry count " + std::to_string(contents.PaletteEntries) + " outside 0 to 256"};
    SSPaletteBlock block;
    // With 256 entries this is 12 + 1024 = 1036 bytes.
    block.Header.Size = static_cast<std::int32_t>(12 + 4 * contents.PaletteEntries);  // header, count, entries
    for (int index = 0; index < contents.PaletteEntries; ++index) {
        // Each palette slot takes 4 bytes, of which the first three are used; the entry's fourth
        // byte is its index instead.
        const std::uint8_t* colour = contents.Palette.data() + 4 * index;
        if (colour[0] > 63 || colour[1] > 63 || colour[2] > 63)
            return Refusal{"SS palette entry " + std::to_string(index) + " holds a colour byte above 63"};
        block.Entries.push_back(SSPaletteEntry{colour[0], colour[1], colour[2], static_cast<std::uint8_t>(index)});
    }
    return block;
}

// Expects a picture that FrameFault has passed. An empty one, such as 5 x 0, keeps its width and
// height but gets no packed data.
SSFrame NewFrame(const SSFramePicture& picture) {
    SSFrame frame;
    frame.Header.Width = picture.Width;
    frame.Header.Height = picture.Height;
    if (!IsEmptyFrame(frame.Header)) frame.Packed = PackFramePixels(picture.Pixels.data(), picture.Pixels.size());
    return frame;
}

}  // namespace

// Goes through the pixels once, measuring the run at each position and either writing it or adding
// it to the pending literal. 5 5 5 7 8 8 gives the run 3, 5 and then the literal 0, 3, 7, 8, 8. A
// count of 0 gives no bytes.
std::vector<std::uint8_t> PackFramePixels(const std::uint8_t* pixels, std::size_t count) {
    Bytes out;
    Bytes literal;
    std::size_t position = 0;
    while (position < count) {
        std::size_t run = 1;
        while (position + run < count && run < kMaxPacketCount && pixels[position + run] == pixels[position]) ++run;
        // A pair costs two bytes as a run or inside an open literal, but ending the literal for it
        // could cost another two-byte header for the pixels that follow.
        if (run >= 3 || (run == 2 && literal.empty())) {
            // The pending literal stands for earlier pixels, so it has to go out before the run.
            PutLiteral(out, literal);
            literal.clear();
            PutU8(out, static_cast<std::uint8_t>(run));
            PutU8(out, pixels[position]);
        } else {
            for (std::size_t i = 0; i < run; ++i) {
                literal.push_back(pixels[position + i]);
                // Checked after each byte, since a pair can cross the limit: with 254 bytes held,
                // the first completes a packet and the second starts the next literal.
                if (literal.size() == kMaxPacketCount) {
                    PutLiteral(out, literal);
                    literal.clear();
                }
            }
        }
        position += run;
    }
    PutLiteral(out, literal);
    return out;
}

Result<Bytes> EncodeSS(const SSSpriteFile& file) {
    Bytes out;
    PutBytes(out, kSSMagic);
    PutBytes(out, file.Bytes4To7);  // not interpreted by the readers
    for (std::size_t i = 0; i < file.Blocks.size(); ++i)
        if (auto fault = PutBlock(out, file.Blocks[i], i + 1 == file.Blocks.size())) return *fault;
    return out;
}

Result<void> SaveSS(const std::string& path, const SSSpriteFile& file) {
    // The whole file is encoded before the output is created, so a refusal leaves path untouched.
    Result<Bytes> bytes = EncodeSS(file);
    if (!bytes) return Refusal{bytes.Reason()};
    auto output = FileOutput::Create(path);
    output->Write(bytes.Value());
    output->Close();
    return {};
}

Result<SSSpriteFile> BuildSSFile(const SSContents& contents) {
    Result<SSPaletteBlock> palette = BuildPaletteBlock(contents);
    if (!palette) return Refusal{palette.Reason()};
    SSSpriteFile file;
    // The palette goes in front of the sprite blocks because frames are drawn with the last
    // palette block before them.
    file.Blocks.emplace_back(std::move(palette).Value());
    for (const std::vector<SSFramePicture>& pictures : contents.Sprites) {
        std::vector<SSFrame> frames;
        for (const SSFramePicture& picture : pictures) {
            // Has to run before NewFrame, which packs as many pixels as the picture holds without
            // comparing them with its width and height.
            if (auto fault = FrameFault(picture)) return *fault;
            frames.push_back(NewFrame(picture));
        }
        SSSpriteBlock block(std::move(frames));
        if (block.TooLarge()) return Refusal{"SS sprite block too large for its 32-bit size"};
        file.Blocks.emplace_back(std::move(block));
    }
    return file;
}

Result<Bytes> EncodeSS(const SSContents& contents) {
    Result<SSSpriteFile> file = BuildSSFile(contents);
    if (!file) return Refusal{file.Reason()};
    // Sprite blocks built here hold no bytes as read, so they are all written through the new
    // layout.
    return EncodeSS(file.Value());
}

}  // namespace tharn
