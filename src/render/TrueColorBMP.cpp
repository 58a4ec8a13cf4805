// SPDX-License-Identifier: MIT
#include "render/TrueColorBMP.h"

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/FileOutput.h"

namespace tharn {

namespace {

// Each row of 3-byte pixels is padded to a multiple of four bytes.
std::uint64_t RowBytes(std::int32_t width) { return (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4; }

}  // namespace

// The row size and the product are worked out in 64 bits, so the limit below sees the true size
// and not a wrapped one. For 5 x 2 pixels a row is (15 + 3) / 4 * 4 = 16 bytes, the image 32 and
// the whole file 86.
std::vector<std::uint8_t> TrueColorBMPHeader(const std::string& file_name, std::int32_t width, std::int32_t height) {
    const std::uint64_t image_bytes = RowBytes(width) * static_cast<std::uint64_t>(height);
    // The header's size is taken off the limit because the file size field holds header and image
    // together and must fit 32 bits too.
    if (image_bytes > UINT32_MAX - kTrueColorBMPHeaderSize) throw CheckedError(file_name, "picture too large for a BMP file");
    std::vector<std::uint8_t> header;
    header.reserve(kTrueColorBMPHeaderSize);
    // Each call appends, so the order of the calls is the file layout: 14 bytes up to and
    // including the pixel offset, then the 40 of the info header.
    PutU8(header, 'B');                                                              // signature
    PutU8(header, 'M');
    PutU32(header, static_cast<std::uint32_t>(kTrueColorBMPHeaderSize + image_bytes));  // file size
    PutU16(header, 0);                                                               // reserved
    PutU16(header, 0);                                                               // reserved
    PutU32(header, kTrueColorBMPHeaderSize);                                         // offset of the pixels
    PutU32(header, 40);                                                              // info header size
    PutI32(header, width);                                                           // width
    PutI32(header, height);                                                          // height, positive: bottom-up
    PutU16(header, 1);                                                               // colour planes
    PutU16(header, 24);                                                              // bits per pixel
    PutU32(header, 0);                                                               // compression: none
    PutU32(header, static_cast<std::uint32_t>(image_bytes));                         // image data size
    PutI32(header, 0);                                                               // horizontal resolution
    PutI32(header, 0);                                                               // vertical resolution
    PutU32(header, 0);                                                               // colours used: all
    PutU32(header, 0);                                                               // important colours: all
    return header;
}

// The header is built before the file is created, so a picture that is too large is refused
// without creating any output.
void SaveTrueColorBMP(const std::string& file_name, const Raster& picture) {
    const std::vector<std::uint8_t> header = TrueColorBMPHeader(file_name, picture.Width(), picture.Height());
    auto output = FileOutput::Create(file_name);
    output->Write(header);
    // One buffer serves every row. The loop sets only the first 3 * width bytes, so the padding at
    // the end keeps the zeros given here.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(RowBytes(picture.Width())), 0);
    // Rows go out from the last to the first, as the positive height in the header promises.
    for (std::int32_t y = picture.Height() - 1; y >= 0; --y) {
        const std::uint32_t* pixels = picture.Row(y);
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            // The low byte is blue and the top byte is dropped: 0xFF8000 is stored as 00 80 FF.
            const std::uint32_t pixel = pixels[x];
            row[3 * static_cast<std::size_t>(x) + 0] = static_cast<std::uint8_t>(pixel);        // blue
            row[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(pixel >> 8);   // green
            row[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(pixel >> 16);  // red
        }
        output->Write(row);
    }
    // Closing is a step of its own because it can fail, and the caller must hear of it.
    output->Close();
}

}  // namespace tharn
