// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"
#include "common/Palette.h"
#include "support/BmpExpectations.h"
#include "support/TestSupport.h"

// SS files written byte by byte for spritedump's end-to-end tests, and the
// BMP files it must write for them.
namespace tharn::spritedump_test {

using test::Bytes;

struct PaletteEntry {
    std::uint8_t blue, green, red, index;  // 6-bit components, the slot they set
};

struct Frame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes packed;
};

inline void Append(Bytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
inline void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// A frame: 16 bytes nobody reads, width, height, 36 more, the packed data.
inline Bytes FrameBytes(const Frame& frame) {
    Bytes bytes(16, 0xEE);
    PutI32(bytes, frame.width);
    PutI32(bytes, frame.height);
    bytes.insert(bytes.end(), 36, 0xEE);
    Append(bytes, frame.packed);
    return bytes;
}

// Literal packets (0, n, n bytes) of at most 255 pixels each.
inline Bytes LiteralPackets(const Bytes& pixels) {
    Bytes packed;
    for (std::size_t start = 0; start < pixels.size(); start += 255) {
        std::size_t count = std::min<std::size_t>(255, pixels.size() - start);
        packed.push_back(0);
        packed.push_back(static_cast<std::uint8_t>(count));
        packed.insert(packed.end(), pixels.begin() + static_cast<std::ptrdiff_t>(start),
                      pixels.begin() + static_cast<std::ptrdiff_t>(start + count));
    }
    return packed;
}

// Pixels that differ from row to row and from frame to frame.
inline Bytes PatternPixels(std::int32_t width, std::int32_t height, int seed) {
    Bytes pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint8_t>(x * 7 + y * 31 + seed * 13));
    return pixels;
}

class SSFile {
public:
    SSFile() {
        Append(bytes_, "SS4M");  // magic
        PutU32(bytes_, 0xDEADBEEF);  // not interpreted
    }

    // A palette block; count defaults to the number of entries.
    SSFile& Palette(const std::vector<PaletteEntry>& entries, std::optional<std::int32_t> count = {}) {
        Append(bytes_, "LAP ");
        PutI32(bytes_, static_cast<std::int32_t>(12 + 4 * entries.size()));  // block size
        PutI32(bytes_, count.value_or(static_cast<std::int32_t>(entries.size())));
        for (const PaletteEntry& e : entries) bytes_.insert(bytes_.end(), {e.blue, e.green, e.red, e.index});
        return *this;
    }

    // A sprite block whose frames lie one behind the other, with a block size
    // that agrees with its table.
    SSFile& Sprites(const std::vector<Frame>& frames) {
        std::vector<std::int32_t> offsets;
        Bytes area;
        for (const Frame& frame : frames) {
            offsets.push_back(static_cast<std::int32_t>(area.size()));
            Append(area, FrameBytes(frame));
        }
        return SpriteBlock(static_cast<std::int32_t>(frames.size()), offsets, area);
    }

    // A sprite block as given; the block size defaults to the one that fits.
    SSFile& SpriteBlock(std::int32_t count, const std::vector<std::int32_t>& offsets, const Bytes& area,
                        std::optional<std::int32_t> size = {}) {
        Append(bytes_, "SS  ");
        PutI32(bytes_, size.value_or(static_cast<std::int32_t>(56 + 4 * offsets.size() + area.size())));
        bytes_.insert(bytes_.end(), 44, 0xCC);  // sprite block header, not interpreted
        PutI32(bytes_, count);
        for (std::int32_t offset : offsets) PutI32(bytes_, offset);
        Append(bytes_, area);
        return *this;
    }

    // Any block: a 4-byte tag, a size field, content.
    SSFile& Block(std::string_view tag, std::int32_t size, const Bytes& content) {
        Append(bytes_, tag);
        PutI32(bytes_, size);
        Append(bytes_, content);
        return *this;
    }

    SSFile& Raw(const Bytes& more) {
        Append(bytes_, more);
        return *this;
    }

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// The palette a palette block gives: black but for its entries, scaled.
inline TPalette ExpectedPalette(const std::vector<PaletteEntry>& entries) {
    TPalette palette{};
    for (const PaletteEntry& e : entries) {
        palette[4 * e.index + 0] = static_cast<std::uint8_t>(e.blue << 2);
        palette[4 * e.index + 1] = static_cast<std::uint8_t>(e.green << 2);
        palette[4 * e.index + 2] = static_cast<std::uint8_t>(e.red << 2);
    }
    return palette;
}

// The file holds exactly the expected BMP, and Qt's decoder reads the same
// size, palette and pixels from it.
inline void ExpectBmp(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                      const TPalette& palette, const Bytes& pixels) {
    SCOPED_TRACE(path.string());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    EXPECT_EQ(test::ReadFileBytes(path), test::ReferenceBmp(width, height, palette, pixels));
    test::ExpectQtDecodes(path, width, height, palette, pixels);
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace tharn::spritedump_test
