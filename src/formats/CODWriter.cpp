// SPDX-License-Identifier: MIT
#include "formats/CODWriter.h"

#include "common/ByteOrder.h"
#include "common/CountedNoun.h"
#include "common/FileOutput.h"

namespace tharn {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds COD files in memory and writes them out, with both EncodeCOD overloads ending in the same
// encoder. Loose width, height and pixels first become a CODImage through BuildCODImage, and
// SaveCOD encodes fully before it touches the disk. A mismatch travels back as a Refusal whose
// reason is passed on unchanged.
std::string SizeText(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

Result<Bytes> EncodeCOD(const CODImage& image) {
    const TCODHeader& header = image.Header;
    // Widened before multiplying: 65535 x 65535 is 4294836225, more than a 32-bit int holds.
    if (image.Pixels.size() != std::size_t{header.Width} * header.Height)
        return Refusal{"COD picture holds " + Counted(image.Pixels.size(), "pixel", "pixels") + ", not " +
                       SizeText(header.Width, header.Height)};
    Bytes out;
    // The exact final size, so the appends below need no reallocation: a 3 x 2 picture takes 4 + 6
    // = 10 bytes.
    out.reserve(kCODHeaderSize + image.Pixels.size());
    PutU16(out, header.Width);   // width
    PutU16(out, header.Height);  // height
    out.insert(out.end(), image.Pixels.begin(), image.Pixels.end());
    return out;
}

Result<void> SaveCOD(const std::string& path, const CODImage& image) {
    Result<Bytes> bytes = EncodeCOD(image);
    // Returning before Create means a refused image leaves a file already at path untouched.
    if (!bytes) return Refusal{bytes.Reason()};
    auto output = FileOutput::Create(path);
    output->Write(bytes.Value());
    output->Close();
    return {};
}

Result<CODImage> BuildCODImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
    // Must precede the narrowing casts below, which would turn a width of 65536 into 0.
    if (width > 0xFFFF || height > 0xFFFF)
        return Refusal{"COD picture size " + SizeText(width, height) + " is above 65535"};
    if (pixels.size() != std::size_t{width} * height)
        return Refusal{"COD picture holds " + Counted(pixels.size(), "pixel", "pixels") + ", not " +
                       SizeText(width, height)};
    return CODImage{TCODHeader{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)},
                    std::move(pixels)};
}

Result<Bytes> EncodeCOD(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    // The pixels are copied here because BuildCODImage takes them by value, so the caller's vector
    // stays as it was.
    Result<CODImage> image = BuildCODImage(width, height, pixels);
    if (!image) return Refusal{image.Reason()};
    return EncodeCOD(image.Value());
}

}  // namespace tharn
