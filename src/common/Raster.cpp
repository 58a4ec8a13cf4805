// SPDX-License-Identifier: MIT
#include "common/Raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tharn {

namespace {

// Wide enough for the product of two 64-bit coordinate distances.
__extension__ typedef __int128 Wide;

// Zero is allowed and gives an empty raster. A negative size has to be refused before the casts to
// size_t, which would turn it into a huge count.
void CheckSize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative raster size");
}

std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }
int Direction(std::int64_t value) { return (value > 0) - (value < 0); }

}  // namespace

Raster::Raster(std::int32_t width, std::int32_t height, TColorRGB fill) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    // Each factor is widened before multiplying, because the product of two 32-bit sizes can
    // exceed 32 bits.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ToPixel(fill));
}

void Raster::Resize(std::int32_t width, std::int32_t height) {
    CheckSize(width, height);
    if (width == width_ && height == height_) return;
    // A new width changes where each row starts, so the kept top-left part is copied row by row
    // into a fresh buffer; whatever it does not cover stays white.
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                       ToPixel(kWhite));
    std::size_t kept_columns = static_cast<std::size_t>(std::min(width, width_));
    std::int32_t kept_rows = std::min(height, height_);
    for (std::int32_t y = 0; y < kept_rows; ++y)
        std::copy_n(Row(y), kept_columns, resized.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    // Replaced only now, since the loop above still reads the old pixels. An allocation that
    // throws earlier leaves the raster as it was.
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void Raster::Assign(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels) {
    CheckSize(width, height);
    // Checked before any member changes, so a refused call keeps the old picture, and the buffer
    // always holds exactly width times height pixels.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("raster pixel count does not match its size");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

// The pen may lie outside the raster; LineTo clips when it draws.
void Raster::MoveTo(std::int64_t x, std::int64_t y) {
    pen_x_ = x;
    pen_y_ = y;
}

// Steps along the longer axis one pixel at a time; the shorter coordinate of
// step i is the start's plus i * minor / major rounded to the nearest pixel,
// halves away from the start. Only the steps whose longer coordinate lies
// inside the raster are walked, so the cost is bounded by the raster's size.
void Raster::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t dx = x - pen_x_;
    const std::int64_t dy = y - pen_y_;
    const std::int64_t start_x = pen_x_;
    const std::int64_t start_y = pen_y_;
    // The pen moves before the early returns below, so a line that draws nothing still leaves it
    // at the end point for the next LineTo.
    MoveTo(x, y);
    if (dx == 0 && dy == 0) return;

    // A tie counts as x-major. Either way rise is at most steps, which the single correction at
    // the end of the loop relies on.
    const bool x_major = Magnitude(dx) >= Magnitude(dy);
    const std::int64_t steps = x_major ? Magnitude(dx) : Magnitude(dy);
    const std::int64_t rise = x_major ? Magnitude(dy) : Magnitude(dx);
    const int major_direction = Direction(x_major ? dx : dy);
    const int minor_direction = Direction(x_major ? dy : dx);
    const std::int64_t major_start = x_major ? start_x : start_y;
    const std::int64_t minor_start = x_major ? start_y : start_x;
    const std::int64_t major_size = x_major ? width_ : height_;
    const std::int64_t minor_size = x_major ? height_ : width_;

    std::int64_t first = 0;
    // The end pixel is left out: a line from x = 0 to x = 5 draws 0 to 4, and a following line
    // starts on 5.
    std::int64_t last = steps - 1;
    if (major_direction > 0) {
        // Solves 0 <= major_start + step < major_size for step. With start -3, size 10 and 20
        // steps, first is 3 and last is 12.
        first = std::max(first, -major_start);
        last = std::min(last, major_size - 1 - major_start);
    } else {
        // The same bounds for a falling coordinate: from start 12 with size 10, step 3 is the
        // first to reach coordinate 9 and step 12 reaches 0.
        first = std::max(first, major_start - (major_size - 1));
        last = std::min(last, major_start);
    }
    if (first > last) return;

    // Minor offset of step i: floor((2 i rise + steps) / (2 steps)), kept as
    // quotient and remainder from the first visible step on.
    const std::int64_t denominator = 2 * steps;
    // Computed in 128 bits because a far clipped start makes first * rise too large for 64. For dx
    // = 5, dy = 2 the denominator is 10 and the numerator starts at 5; adding 4 per step gives
    // offsets 0, 0, 1, 1, 2.
    const Wide numerator = Wide{2} * first * rise + steps;
    std::int64_t offset = static_cast<std::int64_t>(numerator / denominator);
    std::int64_t remainder = static_cast<std::int64_t>(numerator % denominator);
    for (std::int64_t step = first; step <= last; ++step) {
        const std::int64_t minor = minor_start + minor_direction * offset;
        // A step outside on the shorter axis is only skipped while the line still heads towards
        // the raster, as from -2 with direction +1.
        if (minor >= 0 && minor < minor_size) {
            const std::int64_t major = major_start + major_direction * step;
            if (x_major) Row(static_cast<std::int32_t>(minor))[major] = pen_;
            else Row(static_cast<std::int32_t>(major))[minor] = pen_;
        } else if (minor_direction == 0 || (minor_direction > 0 ? minor >= minor_size : minor < 0)) {
            return;  // moving away from the raster from here on
        }
        remainder += 2 * rise;
        // One subtraction is enough: 2 * rise is at most the denominator, so the sum stays below
        // twice the denominator.
        if (remainder >= denominator) {
            remainder -= denominator;
            ++offset;
        }
    }
}

// Both ends are inclusive and are clipped to the raster; a run with from beyond to draws nothing.
void Raster::HorizontalRun(std::int64_t y, std::int64_t from, std::int64_t to) {
    if (y < 0 || y >= height_) return;
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, width_ - 1);
    if (from > to) return;
    std::uint32_t* row = Row(static_cast<std::int32_t>(y));
    std::fill(row + from, row + to + 1, pen_);
}

void Raster::VerticalRun(std::int64_t x, std::int64_t from, std::int64_t to) {
    if (x < 0 || x >= width_) return;
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, height_ - 1);
    for (std::int64_t y = from; y <= to; ++y) Row(static_cast<std::int32_t>(y))[x] = pen_;
}

// Draws only the outline, in the pen's colour, with right and bottom exclusive: (2, 3, 6, 8)
// covers columns 2 to 5 and rows 3 to 7.
void Raster::Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    if (right <= left || bottom <= top) return;
    HorizontalRun(top, left, right - 1);
    if (bottom - 1 != top) HorizontalRun(bottom - 1, left, right - 1);
    // The corners belong to the horizontal runs. At a height of 1 or 2 this range is empty and
    // nothing is drawn.
    VerticalRun(left, top + 1, bottom - 2);
    if (right - 1 != left) VerticalRun(right - 1, top + 1, bottom - 2);
}

void Raster::Draw(const Raster& source) {
    const std::size_t columns = static_cast<std::size_t>(std::min(width_, source.width_));
    const std::int32_t rows = std::min(height_, source.height_);
    if (columns == 0) return;
    // With equal widths the rows follow each other identically in both buffers, so one block copy
    // does for all of them.
    if (source.width_ == width_) {
        std::memcpy(Data(), source.Data(), columns * static_cast<std::size_t>(rows) * sizeof(std::uint32_t));
        return;
    }
    for (std::int32_t y = 0; y < rows; ++y) std::copy_n(source.Row(y), columns, Row(y));
}

void Raster::SetPixel(std::int64_t x, std::int64_t y, TColorRGB color) {
    // Points outside are ignored; the pen's colour and position play no part.
    if (Inside(x, y)) Row(static_cast<std::int32_t>(y))[x] = ToPixel(color);
}

}  // namespace tharn
