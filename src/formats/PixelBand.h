// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace tharn {

// Rows of an 8-bit picture that stand together in memory, top row first:
// rows rows from picture row first_y down, row_step bytes apart, each as
// wide as the picture. A row_step of 0 repeats one row (blank rows).
// The owner of the pixels keeps them valid while the band is in use.
struct PixelBand {
    const std::uint8_t* pixels = nullptr;  // the first of the rows, row first_y
    std::int64_t first_y = 0;
    std::int64_t rows = 0;
    std::size_t row_step = 0;
};

}  // namespace tharn
