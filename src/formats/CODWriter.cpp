// SPDX-License-Identifier: MIT
#include "formats/CODWriter.h"

#include <stdexcept>

#include "common/ByteOrder.h"
#include "common/FileOutput.h"
#include "formats/CODFormat.h"

namespace tharn {

std::vector<std::uint8_t> EncodeCOD(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    if (width > 0xFFFF || height > 0xFFFF) throw std::invalid_argument("COD image size above 65535");
    if (pixels.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("COD pixel count is not width x height");
    std::vector<std::uint8_t> out;
    out.reserve(kCODHeaderSize + pixels.size());
    PutU16(out, static_cast<std::uint16_t>(width));   // width
    PutU16(out, static_cast<std::uint16_t>(height));  // height
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void SaveCOD(const std::string& path, std::uint32_t width, std::uint32_t height,
             const std::vector<std::uint8_t>& pixels) {
    const std::vector<std::uint8_t> bytes = EncodeCOD(width, height, pixels);
    auto output = FileOutput::Create(path);
    output->Write(bytes);
    output->Close();
}

}  // namespace tharn
