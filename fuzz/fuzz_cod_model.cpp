// SPDX-License-Identifier: MIT
// The COD model reader on any bytes in memory: a file it accepts must come
// back from the writer byte for byte.
#include <cstdlib>

#include "common/MemoryInput.h"
#include "formats/CODWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    tharn::MemoryInput input("layer.cod", file);
    tharn::CODImage image;
    if (tharn::ReadCODImage(input, image) != tharn::HeaderVerdict::kValid) return 0;
    const tharn::Result<std::vector<std::uint8_t>> written = tharn::EncodeCOD(image);
    if (!written || written.Value() != file) std::abort();
    return 0;
}
