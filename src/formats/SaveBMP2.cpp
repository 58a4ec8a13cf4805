// SPDX-License-Identifier: MIT
// SaveBMP: the 8-bit paletted BMP writer of the three converters.
#include "formats/SaveBMP2.h"

#include <cstring>
#include <memory>
#include <vector>

#include "common/ByteOrder.h"
#include "common/CheckedError.h"
#include "common/FileOutput.h"
#include "common/Limits.h"

namespace tharn {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelRowsOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteBytes;  // 1078
constexpr std::uint16_t kBitsPerPixel = 8;

// What one call of SaveBMP works with; it lives only for that call.
struct TBMPWork {
    std::unique_ptr<FileOutput> file;
    std::vector<std::uint8_t> file_header;
    std::vector<std::uint8_t> info_header;
    TPalette palette{};
};

// The length of one pixel row in the file: the width rounded up to a
// multiple of 4. Taken from the low 16 bits of the width, as the row buffer's
// length is a 16-bit quantity.
std::uint32_t RowStride(std::int32_t width) {
    auto low = static_cast<std::uint16_t>(width);
    return 4u * (low / 4u + (low % 4u > 0 ? 1u : 0u));
}

// Creates the file and writes both headers, each as one write.
void WriteBMPHeader(TBMPWork& work, const std::string& file_name, std::int32_t width, std::int32_t height,
                    std::uint16_t bits_per_pixel) {
    work.file = FileOutput::Create(file_name);
    // Within the caller's limits (stride <= 65532, height <= 65535) the
    // sizes stay below 2^32.
    auto image_size = static_cast<std::uint32_t>(RowStride(width) * static_cast<std::uint32_t>(height));

    std::vector<std::uint8_t>& file_header = work.file_header;
    PutU16(file_header, 19778);                         // signature "BM"
    PutU32(file_header, kPixelRowsOffset + image_size);  // file size
    PutU16(file_header, 0);                             // reserved
    PutU16(file_header, 0);                             // reserved
    PutU32(file_header, kPixelRowsOffset);              // offset of the pixel rows

    std::vector<std::uint8_t>& info_header = work.info_header;
    PutU32(info_header, kInfoHeaderSize);  // info header size
    PutI32(info_header, width);            // width
    PutI32(info_header, height);           // height, positive: rows stored bottom-up
    PutU16(info_header, 1);                // colour planes
    PutU16(info_header, bits_per_pixel);   // bits per pixel
    PutU32(info_header, 0);                // compression: none
    PutU32(info_header, image_size);       // image size
    PutU32(info_header, 0);                // horizontal resolution
    PutU32(info_header, 0);                // vertical resolution
    PutU32(info_header, 0);                // colours used: all 256
    PutU32(info_header, 0);                // important colours

    work.file->Write(file_header);
    work.file->Write(info_header);
}

void CloseBMP(TBMPWork& work) { work.file->Close(); }

}  // namespace

void SaveBMP(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
             const std::uint8_t* pixels) {
    const auto row_length = static_cast<std::size_t>(width < 0 ? 0 : width);
    SaveBMPRows(file_name, width, height, palette,
                [&](std::int32_t y) { return pixels + static_cast<std::size_t>(y) * row_length; });
}

void SaveBMPRows(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
                 const BMPRowSource& rows) {
    // The callers keep within the limits; a breach is our own fault, and it
    // must not turn into a copy from outside the pixel buffer.
    if (width < 0 || width > Limits::kMaxImageWidth || height < 0 || height > Limits::kMaxImageHeight)
        throw CheckedError(file_name, "image size outside the limits of the BMP writer");

    TBMPWork work;
    work.palette = palette;
    WriteBMPHeader(work, file_name, width, height, kBitsPerPixel);
    work.file->Write(work.palette.data(), work.palette.size());

    // A row whose width is a multiple of 4 is written as it is; any other
    // goes through one zero-filled row buffer, whose padding behind the
    // pixels is never written to and stays zero.
    auto row_length = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> row(RowStride(width), 0);
    for (std::int32_t r = height - 1; r >= 0; --r) {
        if (row_length == 0) {
            work.file->Write(row.data(), row.size());
        } else if (row_length == row.size()) {
            work.file->Write(rows(r), row_length);
        } else {
            std::memcpy(row.data(), rows(r), row_length);
            work.file->Write(row.data(), row.size());
        }
    }
    CloseBMP(work);
}

}  // namespace tharn
