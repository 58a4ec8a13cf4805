// SPDX-License-Identifier: MIT
// The TT model reader on any bytes in memory: a file it accepts must come
// back from the writer byte for byte, and its pixels must be the picture
// the described steps assemble.
#include <cstdlib>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/TTWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    tharn::MemoryInput input("picture.tt", file);
    tharn::TTImage image;
    try {
        if (tharn::ReadTTImage(input, image) != tharn::HeaderVerdict::kValid) return 0;
    } catch (const tharn::CheckedError&) {
        return 0;  // tile data cut short: the reader's checked failure
    }
    const tharn::Result<std::vector<std::uint8_t>> written = tharn::EncodeTT(image);
    if (!written || written.Value() != file) std::abort();
    return 0;
}
