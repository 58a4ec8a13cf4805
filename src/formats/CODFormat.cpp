// SPDX-License-Identifier: MIT
#include "formats/CODFormat.h"

#include "common/ByteOrder.h"
#include "common/Limits.h"

namespace tharn {

HeaderVerdict ExamineCODHeader(Input& input, TCODHeader& header) {
    std::uint8_t bytes[kCODHeaderSize] = {};
    input.Seek(0);
    std::size_t got = input.ReadSome(bytes, sizeof bytes);
    header.Width = GetU16(bytes + 0);
    header.Height = GetU16(bytes + 2);
    std::uint64_t size = input.Size();
    if (got != kCODHeaderSize) return HeaderVerdict::kNotThisFormat;
    if (size != std::uint64_t{header.Width} * header.Height + kCODHeaderSize) return HeaderVerdict::kNotThisFormat;
    // A width of 65533 to 65535 is a COD file the BMP writer cannot take;
    // layerdump reports it like any other file that cannot be converted.
    if (header.Width > Limits::kMaxImageWidth) return HeaderVerdict::kTooLarge;
    return HeaderVerdict::kValid;
}

bool CheckCODHeader(Input& input, TCODHeader& header) {
    return ExamineCODHeader(input, header) == HeaderVerdict::kValid;
}

void ReadCODPixels(Input& input, const TCODHeader& header, std::uint8_t* pixels) {
    input.ReadExact(pixels, std::size_t{header.Width} * header.Height);
}

HeaderVerdict ReadCODImage(Input& input, CODImage& image) {
    TCODHeader header;
    const HeaderVerdict verdict = ExamineCODHeader(input, header);
    if (verdict != HeaderVerdict::kValid) return verdict;
    // The size matched the file's, so the file can fill this.
    std::vector<std::uint8_t> pixels(std::size_t{header.Width} * header.Height);
    ReadCODPixels(input, header, pixels.data());
    image = CODImage{header, std::move(pixels)};
    return HeaderVerdict::kValid;
}

void MakeLayerPalette(TPalette& palette) {
    for (int index = 0; index < kPaletteEntries; ++index) {
        std::uint8_t grey = 0;
        for (int bit = 1; bit <= 7; ++bit)
            if (index & (1 << bit)) {
                grey = static_cast<std::uint8_t>((1 << (9 - bit)) - 1);
                break;
            }
        palette[4 * index + 0] = grey;  // blue
        palette[4 * index + 1] = grey;  // green
        palette[4 * index + 2] = grey;  // red
        palette[4 * index + 3] = 0;     // reserved
    }
}

}  // namespace tharn
