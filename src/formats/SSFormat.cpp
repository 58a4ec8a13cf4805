// SPDX-License-Identifier: MIT
#include "formats/SSFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"

namespace tharn {

namespace {

// Offsets inside a frame header.
constexpr std::size_t kFrameWidthOffset = 16;
constexpr std::size_t kFrameHeightOffset = 20;
constexpr std::size_t kFrameRestOffset = 24;
constexpr std::size_t kFrameOffsetSize = 4;

// The format's 32-bit arithmetic: the result modulo 2^32, as a signed value.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::string FrameName(std::int32_t frame_number) { return "frame " + std::to_string(frame_number); }

// The checks before a frame's pixels are allocated, in the order in which
// spritedump has always made them.
void CheckFrameSize(const std::string& file, const TFrameHeader& frame, std::int32_t frame_number) {
    // Only upper bounds are tested, so a negative dimension passes; callers have to sort out empty
    // frames first.
    if (frame.Width > Limits::kMaxImageWidth || frame.Height > Limits::kMaxImageHeight)
        throw CheckedError(file, FrameName(frame_number) + " is " + std::to_string(frame.Width) + " x " +
                                     std::to_string(frame.Height) + " pixels, more than 65532 x 65535");
}

void CheckPackedPresent(Input& input, const TFrameHeader& frame, std::int32_t frame_number) {
    // Tested before the cast below, which would turn -1 into a huge length and report it as an
    // unexpected end of file.
    if (frame.PackedLength < 0)
        throw CheckedError(input.Name(), FrameName(frame_number) + " has a negative packed length (" +
                                             std::to_string(frame.PackedLength) + ")");
    if (static_cast<std::uint64_t>(frame.PackedLength) > input.Remaining())
        throw CheckedError(input.Name(), kUnexpectedEndOfFile);
}

// The frame's pixel count, after checking it against what packed_length
// bytes could fill. Within the size limits the real product fits and
// equals the 32-bit one, which is positive for a frame that is not empty.
std::int32_t CheckedPixelCount(const std::string& file, const TFrameHeader& frame, std::int64_t packed_length,
                               std::int32_t frame_number) {
    // CheckFrameSize has to run first: 65532 x 65535 is 4294639620, still below 2^32, so no bits
    // are lost. A product from 2^31 up, such as 50000 x 50000, reads as negative and belongs to an
    // empty frame.
    const std::int32_t pixel_count = PixelProduct(frame.Width, frame.Height);
    // With a packed length of 0 the allowance alone is the limit, so a small frame without data
    // still passes and its pixels stay 0.
    if (pixel_count > std::max(kPixelsPerPackedByte * packed_length, kPixelAllowance))
        throw CheckedError(file, FrameName(frame_number) + " has " + std::to_string(pixel_count) +
                                     " pixels, more than its " + std::to_string(packed_length) +
                                     " bytes of packed data can fill");
    return pixel_count;
}

// PackedLength must have passed CheckPackedPresent, since a negative value would become an
// enormous allocation here.
TBuffer ReadPacked(Input& input, const TFrameHeader& frame) {
    TBuffer packed(static_cast<std::size_t>(frame.PackedLength));
    input.ReadExact(packed.data(), packed.size());
    return packed;
}

TBuffer Decoded(const TBuffer& packed, std::int32_t pixel_count) {
    // Starts out as zeros, which is what remains in the pixels that the packed data does not
    // reach.
    TBuffer pixels(static_cast<std::size_t>(pixel_count));
    const auto packed_length = static_cast<std::int32_t>(std::min<std::size_t>(packed.size(), INT32_MAX));
    DecodeFrame(packed, pixels, packed_length, pixel_count);
    return pixels;
}

}  // namespace

bool HasSSMagic(const std::array<std::uint8_t, kSSFileHeaderSize>& header) {
    return std::equal(kSSMagic.begin(), kSSMagic.end(), header.begin());
}

HeaderVerdict ExamineSSHeader(Input& input, std::array<std::uint8_t, kSSFileHeaderSize>& header) {
    // After a short read the bytes that were not reached are 0 and not what the caller had there
    // before.
    header.fill(0);
    input.Seek(0);
    const bool whole = input.ReadSome(header.data(), header.size()) == header.size();
    // A file of just the four magic bytes is not accepted, because the whole header has to be
    // there.
    return whole && HasSSMagic(header) ? HeaderVerdict::kValid : HeaderVerdict::kNotThisFormat;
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
    if (KindOfBlock(header) == BlockKind::kUnknown && header.Size < static_cast<std::int32_t>(kBlockHeaderSize))
        throw CheckedError(input.Name(), "block size " + std::to_string(header.Size) + " is below 8");
    return header;
}

BlockKind KindOfBlock(const TBlockHeader& header) {
    if (header.Tag == kPaletteTag) return BlockKind::kPalette;
    if (header.Tag == kSpriteTag) return BlockKind::kSprite;
    return BlockKind::kUnknown;
}

std::string TagText(const TBlockHeader& header) {
    // A tag without a zero byte gives all four characters, so the trailing space of "LAP " is
    // kept.
    auto end = std::find(header.Tag.begin(), header.Tag.end(), std::uint8_t{0});
    return std::string(header.Tag.begin(), end);
}

void SkipBlockBody(Input& input, const TBlockHeader& header) {
    // The size is at least 8 (ReadBlockHeader), so this never moves backwards.
    input.Seek(static_cast<std::int64_t>(input.Position()) + header.Size - static_cast<std::int64_t>(kBlockHeaderSize));
}

std::vector<SSPaletteEntry> ReadPaletteEntries(Input& input) {
    std::uint8_t count_bytes[4];
    input.ReadExact(count_bytes, sizeof count_bytes);
    const std::int32_t count = GetI32(count_bytes);
    if (count < 0 || count > Limits::kMaxPaletteEntries)
        throw CheckedError(input.Name(),
                           "palette block with " + std::to_string(count) + " entries (0 to 256 allowed)");
    // Fixed room for kPaletteEntries entries. The count check above keeps the read inside it, so
    // Limits::kMaxPaletteEntries must not grow beyond that number.
    std::uint8_t bytes[kPaletteEntrySize * kPaletteEntries];
    input.ReadExact(bytes, kPaletteEntrySize * static_cast<std::size_t>(count));
    std::vector<SSPaletteEntry> entries(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint8_t* entry = bytes + kPaletteEntrySize * i;
        entries[i] = SSPaletteEntry{entry[0], entry[1], entry[2], entry[3]};  // blue, green, red, index
    }
    return entries;
}

void FillPalette(const std::vector<SSPaletteEntry>& entries, TPalette& palette) {
    // Slots that no entry names end up 0, and nothing of an earlier palette, already scaled,
    // reaches ScalePalette a second time.
    palette.fill(0);
    for (const SSPaletteEntry& entry : entries) {
        // Index is a single byte, so the largest slot offset is 4 x 255 = 1020.
        std::uint8_t* slot = palette.data() + 4 * static_cast<std::size_t>(entry.Index);
        slot[0] = entry.Blue;
        slot[1] = entry.Green;
        slot[2] = entry.Red;
    }
    // Runs once, after the last entry is stored, because it works on the whole palette and expects
    // the 6-bit components.
    ScalePalette(palette);
}

void ReadPaletteBlock(Input& input, TPalette& palette) { FillPalette(ReadPaletteEntries(input), palette); }

// Table is left empty here; it takes a separate ReadFrameTable call, with the input standing right
// behind these 48 bytes.
TSpriteBlockStart ReadSpriteBlockHeader(Input& input) {
    std::uint8_t header[kSpriteBlockHeaderSize];
    input.ReadExact(header, sizeof header);
    TSpriteBlockStart start;
    std::copy(header, header + kSpriteHeaderUnreadSize, start.Bytes0To43.begin());
    start.FrameCount = GetI32(header + kSpriteHeaderUnreadSize);
    if (start.FrameCount < 0)
        throw CheckedError(input.Name(), "negative frame count " + std::to_string(start.FrameCount));
    return start;
}

std::int32_t ReadFrameCount(Input& input) { return ReadSpriteBlockHeader(input).FrameCount; }

TSpriteList ReadFrameTable(Input& input, std::int32_t frame_count, std::int32_t block_size) {
    auto count = static_cast<std::size_t>(frame_count);
    // Dividing what remains avoids a product that could overflow. frame_count must not be
    // negative, which ReadSpriteBlockHeader has ensured for the counts it returns.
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
    // A block of 1000 bytes with 3 frames gives 1000 - 56 - 12 = 932. The size field was not
    // checked for sprite blocks, so the sum is made in 64 bits and then wrapped.
    table[count] = Wrap32(std::int64_t{block_size} - kFrameTableStart - std::int64_t{4} * frame_count);
    return table;
}

// Frames have to be read in ascending order, because a call may rewrite table[index + 1], which is
// where the next frame starts. The table needs its end entry for the last frame.
TFrameHeader ReadFrameHeader(Input& input, std::uint64_t data_start, TSpriteList& table, std::size_t index) {
    input.Seek(static_cast<std::int64_t>(data_start) + table[index]);
    std::uint8_t bytes[kFrameHeaderSize];
    input.ReadExact(bytes, sizeof bytes);
    TFrameHeader frame;
    frame.Width = GetI32(bytes + kFrameWidthOffset);
    frame.Height = GetI32(bytes + kFrameHeightOffset);
    std::copy(bytes, bytes + kFrameWidthOffset, frame.Bytes0To15.begin());
    std::copy(bytes + kFrameRestOffset, bytes + kFrameHeaderSize, frame.Bytes24To59.begin());
    constexpr auto kHeader = static_cast<std::int64_t>(kFrameHeaderSize);
    if (table[index] < table[index + 1]) {
        // Offsets 0 and 160 leave 100 packed bytes. Offsets 0 and 40 give -20, which is passed on
        // as it is and refused by CheckPackedPresent once the data is asked for.
        frame.PackedLength = Wrap32(std::int64_t{table[index + 1]} - table[index] - kHeader);
    } else {
        // With offsets 200 and 200 the second becomes 260, so the next frame is looked for right
        // behind this header.
        table[index + 1] = Wrap32(std::int64_t{table[index]} + kHeader);
        frame.PackedLength = 0;
    }
    return frame;
}

std::int32_t PixelProduct(std::int32_t width, std::int32_t height) {
    // Multiplied as unsigned because signed overflow is undefined in C++; 65536 x 65536 gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
}

bool IsEmptyFrame(const TFrameHeader& frame) {
    // The signs are tested on their own, since -2 x -3 = 6 would pass for a frame with pixels.
    return frame.Width < 0 || frame.Height < 0 || PixelProduct(frame.Width, frame.Height) <= 0;
}

// The input must stand right behind the frame header, where ReadFrameHeader leaves it. All three
// checks come before the first allocation, and the pixel check relies on the size check before it.
TBuffer ReadFramePixels(Input& input, const TFrameHeader& frame, std::int32_t frame_number) {
    CheckFrameSize(input.Name(), frame, frame_number);
    CheckPackedPresent(input, frame, frame_number);
    const std::int32_t pixel_count = CheckedPixelCount(input.Name(), frame, frame.PackedLength, frame_number);
    return Decoded(ReadPacked(input, frame), pixel_count);
}

// Width and height are not looked at, so the stored bytes of a frame can be fetched even if its
// size would be refused for decoding.
TBuffer ReadFramePacked(Input& input, const TFrameHeader& frame, std::int32_t frame_number) {
    CheckPackedPresent(input, frame, frame_number);
    return ReadPacked(input, frame);
}

TBuffer DecodeFramePixels(const TFrameHeader& frame, const TBuffer& packed, const std::string& file,
                          std::int32_t frame_number) {
    // Comes before the size check, so a frame with a huge width and height 0 gives no pixels
    // instead of an error.
    if (IsEmptyFrame(frame)) return {};
    CheckFrameSize(file, frame, frame_number);
    // Goes by the bytes at hand and not by the header's PackedLength.
    const std::int64_t packed_length = static_cast<std::int64_t>(packed.size());
    return Decoded(packed, CheckedPixelCount(file, frame, packed_length, frame_number));
}

void DecodeFrame(const TBuffer& packed, TBuffer& pixels, std::int32_t packed_length, std::int32_t pixel_count) {
    // Negative lengths become 0 before the cast to unsigned, and the smaller of buffer and
    // argument wins.
    const std::size_t length = std::min(packed.size(), static_cast<std::size_t>(std::max(packed_length, 0)));
    const std::size_t count = std::min(pixels.size(), static_cast<std::size_t>(std::max(pixel_count, 0)));
    std::size_t p = 0;
    std::size_t q = 0;
    // Both bytes of a packet header must be there. p moves on by at least 2 each round, so even a
    // packet (0, 0), which yields no pixels, cannot stall the loop.
    while (p + 1 < length && q < count) {
        const std::uint8_t first = packed[p];
        const std::uint8_t second = packed[p + 1];
        p += 2;
        if (first != 0) {  // run: `first` pixels of value `second`
            // A run is cut at the last pixel: with 3 pixels left, (5, 7) writes three 7s.
            std::size_t take = std::min<std::size_t>(first, count - q);
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(q), take, second);
            q += take;
        } else {  // literal: `second` bytes follow, as many as are there
            // For the bytes 3, 7, 0, 2, 9, 8 and 5 pixels, the run writes 7 7 7, then the literal
            // at p = 4 copies 9 8 and ends at p = 6.
            std::size_t take = std::min({std::size_t{second}, length - p, count - q});
            std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(p), take,
                        pixels.begin() + static_cast<std::ptrdiff_t>(q));
            q += take;
            // Moves past the literal's stored bytes, even those not copied for lack of pixels, but
            // not beyond the end of the data.
            p += std::min<std::size_t>(second, length - p);
        }
    }
}

}  // namespace tharn
