// SPDX-License-Identifier: MIT
// DecodeBmpWithQt where the tests have no Qt (the Windows build): a decoder of
// uncompressed 8-bit and 24-bit BMP files written from the format's
// definition alone, as independent of the project's writer as Qt's is. It
// answers as Qt does: palette entries as 0xFFRRGGBB, rows top first.
#include <cstdint>

#include "support/TestSupport.h"

namespace tharn::test {

namespace {

// Decodes a BMP file without an image library: the header fields first, then the colour table of
// an 8-bit file, then the rows. Numbers are put together byte by byte, so the result does not
// depend on the machine's byte order. A file that cannot be read, or whose header, table or rows
// do not fit, comes back early without ok being set. The pixel loops rely on those checks and test
// no offsets themselves.
std::uint32_t Little(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace

DecodedBmp DecodeBmpWithQt(const std::filesystem::path& path) {
    DecodedBmp decoded;
    Bytes bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (...) {
        return decoded;
    }
    // The 14-byte file header and the 40-byte info header make 54 bytes, which covers the fixed
    // offsets read below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return decoded;
    const std::uint32_t pixel_offset = Little(bytes, 10, 4);
    const std::uint32_t header_size = Little(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Little(bytes, 18, 4));
    const auto signed_height = static_cast<std::int32_t>(Little(bytes, 22, 4));
    const std::uint32_t bits = Little(bytes, 28, 2);
    const std::uint32_t compression = Little(bytes, 30, 4);
    std::uint32_t colors_used = Little(bytes, 46, 4);
    if (width <= 0 || signed_height == 0 || compression != 0 || (bits != 8 && bits != 24)) return decoded;
    const bool top_down = signed_height < 0;
    // A negative height means that rows are stored top first. It is negated in 64 bits because
    // -2147483648 has no positive 32-bit counterpart.
    const std::int64_t height = top_down ? -static_cast<std::int64_t>(signed_height) : signed_height;
    // Rows are padded to a multiple of 4 bytes: at 24 bits a width of 3 gives 9 bytes and a stride
    // of 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (pixel_offset + stride * static_cast<std::size_t>(height) > bytes.size()) return decoded;

    std::vector<std::uint32_t> palette;
    if (bits == 8) {
        // Zero stands for the full 256 entries in this format; a larger count is cut to what an
        // 8-bit index can reach.
        if (colors_used == 0 || colors_used > 256) colors_used = 256;
        const std::size_t table = 14 + header_size;
        // The table must end where the rows begin or earlier. With a 40-byte header and 256
        // entries it ends at 14 + 40 + 1024 = 1078, exactly the offset ReferenceBmp writes.
        if (table + colors_used * 4 > pixel_offset) return decoded;
        for (std::uint32_t i = 0; i < colors_used; ++i) {
            const std::size_t at = table + i * 4;
            // Entries are stored as blue, green, red and a fourth byte, which is ignored in favour
            // of an opaque FF.
            palette.push_back(0xFF000000u | (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) |
                              bytes[at]);
        }
        decoded.indexed = true;
        decoded.color_table = palette;
    }
    decoded.ok = true;
    decoded.width = width;
    decoded.height = static_cast<int>(height);
    for (std::int64_t y = 0; y < height; ++y) {
        // In a bottom-up file of height 3, output row 0 comes from stored row 2.
        const std::int64_t stored_row = top_down ? y : height - 1 - y;
        const std::size_t row = pixel_offset + static_cast<std::size_t>(stored_row) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            if (bits == 8) {
                const std::uint8_t index = bytes[row + static_cast<std::size_t>(x)];
                decoded.indices.push_back(index);
                // An index past a short table is kept in indices but shows as black here.
                decoded.rgb.push_back(index < palette.size() ? palette[index] & 0xFFFFFFu : 0);
            } else {
                const std::size_t at = row + static_cast<std::size_t>(x) * 3;
                decoded.rgb.push_back((std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) |
                                      bytes[at]);
            }
        }
    }
    return decoded;
}

}  // namespace tharn::test
