// SPDX-License-Identifier: MIT
// The COD image format: its header check and the grey palette it is shown in.
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"
#include "common/Palette.h"

namespace tharn {

// The 4-byte header of a COD image; the pixels follow it.
inline constexpr std::size_t kCODHeaderSize = 4;

struct TCODHeader {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
};

// Reads the header from the start of the input. True when all 4 bytes were
// read, the file's size is exactly Width x Height + 4 and the width is one
// the BMP writer takes (at most 65532); the input is then at the first pixel.
// A device failure throws CheckedError.
bool CheckCODHeader(Input& input, TCODHeader& header);

// The grey palette: the lowest of bits 1 to 7 set in an index, n, gives the
// grey 2^(9 - n) - 1; an index with none of them set is black.
void MakeLayerPalette(TPalette& palette);

}  // namespace tharn
