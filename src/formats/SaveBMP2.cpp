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
    // A converter makes its BMP files again from their inputs at any time.
    work.file = FileOutput::Create(file_name, FileOutput::Durability::kRegenerable);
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

// Rows at least this long go to the file straight from their band, gathered
// by the system; shorter ones are copied into the file's buffer, which costs
// less than a gather of many small pieces.
constexpr std::size_t kGatheredRowLength = 512;
// The rows of one gathered write.
constexpr std::size_t kRowsPerGather = 256;
constexpr std::uint8_t kZeroPadding[3] = {};

// Writes the band's rows from y up to its first, the lowest one first, each
// followed by the zero bytes that fill it to the stride.
void WriteBandRows(FileOutput& file, const PixelBand& band, std::int64_t y, std::size_t row_length,
                   std::size_t stride) {
    const std::size_t padding = stride - row_length;
    auto row_at = [&](std::int64_t r) {
        return band.pixels + static_cast<std::size_t>(r - band.first_y) * band.row_step;
    };
    if (row_length < kGatheredRowLength) {
        for (std::int64_t r = y; r >= band.first_y; --r) {
            file.Write(row_at(r), row_length);
            file.Write(kZeroPadding, padding);
        }
        return;
    }
    std::vector<platform::WritePiece> pieces;
    pieces.reserve(2 * kRowsPerGather);
    for (std::int64_t r = y; r >= band.first_y; --r) {
        pieces.push_back({row_at(r), row_length});
        if (padding != 0) pieces.push_back({kZeroPadding, padding});
        if (pieces.size() >= 2 * kRowsPerGather || r == band.first_y) {
            file.WriteGathered(pieces);
            pieces.clear();
        }
    }
}

}  // namespace

void SaveBMP(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
             const std::uint8_t* pixels) {
    const auto row_length = static_cast<std::size_t>(width < 0 ? 0 : width);
    SaveBMPBands(file_name, width, height, palette,
                 [&](std::int32_t) { return PixelBand{pixels, 0, height, row_length}; });
}

void SaveBMPRows(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
                 const BMPRowSource& rows) {
    SaveBMPBands(file_name, width, height, palette, [&](std::int32_t y) { return PixelBand{rows(y), y, 1, 0}; });
}

void SaveBMPBands(const std::string& file_name, std::int32_t width, std::int32_t height, const TPalette& palette,
                  const BMPBandSource& bands) {
    // The callers keep within the limits; a breach is our own fault, and it
    // must not turn into a copy from outside the pixel buffer.
    if (width < 0 || width > Limits::kMaxImageWidth || height < 0 || height > Limits::kMaxImageHeight)
        throw CheckedError(file_name, "image size outside the limits of the BMP writer");

    TBMPWork work;
    work.palette = palette;
    WriteBMPHeader(work, file_name, width, height, kBitsPerPixel);
    work.file->Write(work.palette.data(), work.palette.size());

    const auto row_length = static_cast<std::size_t>(width);
    const std::size_t stride = RowStride(width);
    for (std::int64_t y = std::int64_t{height} - 1; y >= 0;) {
        const PixelBand band = bands(static_cast<std::int32_t>(y));
        if (band.rows < 1 || band.first_y < 0 || band.first_y > y || y - band.first_y >= band.rows ||
            (band.pixels == nullptr && row_length != 0))
            throw CheckedError(file_name, "a band of rows without the row asked for");
        WriteBandRows(*work.file, band, y, row_length, stride);
        y = band.first_y - 1;
    }
    CloseBMP(work);
}

}  // namespace tharn
