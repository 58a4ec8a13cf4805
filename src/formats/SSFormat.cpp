// SPDX-License-Identifier: MIT
#include "formats/SSFormat.h"

#include <algorithm>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/Limits.h"

namespace tharn {

namespace {

// Offsets inside a frame header.
constexpr std::size_t kFrameWidthOffset = 16;
constexpr std::size_t kFrameHeightOffset = 20;
constexpr std::size_t kPaletteEntrySize = 4;
constexpr std::size_t kFrameOffsetSize = 4;

// The format's 32-bit arithmetic: the result modulo 2^32, as a signed value.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::string FrameName(std::int32_t frame_number) { return "frame " + std::to_string(frame_number); }

}  // namespace

bool HasSSMagic(const std::array<std::uint8_t, kSSFileHeaderSize>& header) {
    return std::equal(kSSMagic.begin(), kSSMagic.end(), header.begin());
}

TBlockHeader ReadBlockHeader(Input& input) {
    std::uint8_t bytes[kBlockHeaderSize];
    input.ReadExact(bytes, sizeof bytes);
    TBlockHeader header;
    std::copy(bytes, bytes + 4, header.Tag.begin());
    header.Size = GetI32(bytes + 4);
    // Only an unknown block is skipped by its size field, and a size below 8
    // would move backwards; a palette block never consults the field, and a
    // sprite block only uses it for the end entry of its frame table.
    if (KindOfBlock(header) == BlockKind::Unknown && header.Size < static_cast<std::int32_t>(kBlockHeaderSize))
        throw CheckedError(input.Name(), "block size " + std::to_string(header.Size) + " is below 8");
    return header;
}

BlockKind KindOfBlock(const TBlockHeader& header) {
    if (header.Tag == kPaletteTag) return BlockKind::Palette;
    if (header.Tag == kSpriteTag) return BlockKind::Sprite;
    return BlockKind::Unknown;
}

std::string TagText(const TBlockHeader& header) {
    auto end = std::find(header.Tag.begin(), header.Tag.end(), std::uint8_t{0});
    return std::string(header.Tag.begin(), end);
}

void SkipBlockBody(Input& input, const TBlockHeader& header) {
    // The size is at least 8 (ReadBlockHeader), so this never moves backwards.
    input.Seek(static_cast<std::int64_t>(input.Position()) + header.Size - static_cast<std::int64_t>(kBlockHeaderSize));
}

void ReadPaletteBlock(Input& input, TPalette& palette) {
    palette.fill(0);
    std::uint8_t count_bytes[4];
    input.ReadExact(count_bytes, sizeof count_bytes);
    std::int32_t count = GetI32(count_bytes);
    if (count < 0 || count > Limits::kMaxPaletteEntries)
        throw CheckedError(input.Name(),
                           "palette block with " + std::to_string(count) + " entries (0 to 256 allowed)");
    std::uint8_t entries[kPaletteEntrySize * kPaletteEntries];
    input.ReadExact(entries, kPaletteEntrySize * static_cast<std::size_t>(count));
    for (std::int32_t entry = 0; entry < count; ++entry) {
        const std::uint8_t* bytes = entries + kPaletteEntrySize * static_cast<std::size_t>(entry);
        std::uint8_t* slot = palette.data() + 4 * static_cast<std::size_t>(bytes[3]);
        slot[0] = bytes[0];  // blue
        slot[1] = bytes[1];  // green
        slot[2] = bytes[2];  // red
    }
    ScalePalette(palette);
}

std::int32_t ReadFrameCount(Input& input) {
    std::uint8_t header[kSpriteBlockHeaderSize];
    input.ReadExact(header, sizeof header);
    std::int32_t count = GetI32(header + kSpriteBlockHeaderSize - 4);
    if (count < 0) throw CheckedError(input.Name(), "negative frame count " + std::to_string(count));
    return count;
}

TSpriteList ReadFrameTable(Input& input, std::int32_t frame_count, std::int32_t block_size) {
    auto count = static_cast<std::size_t>(frame_count);
    if (count > input.Remaining() / kFrameOffsetSize) throw CheckedError(input.Name(), kUnexpectedEndOfFile);
    TSpriteList table(count + 1);
    // The offsets land in the table's own storage, then each is turned from
    // its file bytes into a number in place.
    input.ReadExact(table.data(), kFrameOffsetSize * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t bytes[kFrameOffsetSize];
        std::memcpy(bytes, &table[i], sizeof bytes);
        table[i] = GetI32(bytes);
    }
    table[count] = Wrap32(std::int64_t{block_size} - kFrameTableStart - std::int64_t{4} * frame_count);
    return table;
}

TFrameHeader ReadFrameHeader(Input& input, std::uint64_t data_start, TSpriteList& table, std::size_t index) {
    input.Seek(static_cast<std::int64_t>(data_start) + table[index]);
    std::uint8_t bytes[kFrameHeaderSize];
    input.ReadExact(bytes, sizeof bytes);
    TFrameHeader frame;
    frame.Width = GetI32(bytes + kFrameWidthOffset);
    frame.Height = GetI32(bytes + kFrameHeightOffset);
    constexpr auto kHeader = static_cast<std::int64_t>(kFrameHeaderSize);
    if (table[index] < table[index + 1]) {
        frame.PackedLength = Wrap32(std::int64_t{table[index + 1]} - table[index] - kHeader);
    } else {
        table[index + 1] = Wrap32(std::int64_t{table[index]} + kHeader);
        frame.PackedLength = 0;
    }
    return frame;
}

std::int32_t PixelProduct(std::int32_t width, std::int32_t height) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
}

bool IsEmptyFrame(const TFrameHeader& frame) {
    return frame.Width < 0 || frame.Height < 0 || PixelProduct(frame.Width, frame.Height) <= 0;
}

TBuffer ReadFramePixels(Input& input, const TFrameHeader& frame, std::int32_t frame_number) {
    const std::string& file = input.Name();
    if (frame.Width > Limits::kMaxImageWidth || frame.Height > Limits::kMaxImageHeight)
        throw CheckedError(file, FrameName(frame_number) + " is " + std::to_string(frame.Width) + " x " +
                                     std::to_string(frame.Height) + " pixels, more than 65532 x 65535");
    if (frame.PackedLength < 0)
        throw CheckedError(file, FrameName(frame_number) + " has a negative packed length (" +
                                     std::to_string(frame.PackedLength) + ")");
    if (static_cast<std::uint64_t>(frame.PackedLength) > input.Remaining())
        throw CheckedError(file, kUnexpectedEndOfFile);
    // Within the limits above the real product fits and equals the 32-bit one,
    // which is positive for a frame that is not empty.
    std::int32_t pixel_count = PixelProduct(frame.Width, frame.Height);
    if (pixel_count > std::max(kPixelsPerPackedByte * frame.PackedLength, kPixelAllowance))
        throw CheckedError(file, FrameName(frame_number) + " has " + std::to_string(pixel_count) +
                                     " pixels, more than its " + std::to_string(frame.PackedLength) +
                                     " bytes of packed data can fill");
    TBuffer packed(static_cast<std::size_t>(frame.PackedLength));
    input.ReadExact(packed.data(), packed.size());
    TBuffer pixels(static_cast<std::size_t>(pixel_count));
    DecodeFrame(packed, pixels, frame.PackedLength, pixel_count);
    return pixels;
}

void DecodeFrame(const TBuffer& packed, TBuffer& pixels, std::int32_t packed_length, std::int32_t pixel_count) {
    const std::size_t length = std::min(packed.size(), static_cast<std::size_t>(std::max(packed_length, 0)));
    const std::size_t count = std::min(pixels.size(), static_cast<std::size_t>(std::max(pixel_count, 0)));
    std::size_t p = 0;
    std::size_t q = 0;
    while (p + 1 < length && q < count) {
        const std::uint8_t first = packed[p];
        const std::uint8_t second = packed[p + 1];
        p += 2;
        if (first != 0) {  // run: `first` pixels of value `second`
            std::size_t take = std::min<std::size_t>(first, count - q);
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(q), take, second);
            q += take;
        } else {  // literal: `second` bytes follow, as many as are there
            std::size_t take = std::min({std::size_t{second}, length - p, count - q});
            std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(p), take,
                        pixels.begin() + static_cast<std::ptrdiff_t>(q));
            q += take;
            p += std::min<std::size_t>(second, length - p);
        }
    }
}

}  // namespace tharn
