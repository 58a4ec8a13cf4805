// SPDX-License-Identifier: MIT
#include "render/Raster.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tharn {

namespace {

// Wide enough for the product of two 64-bit coordinate distances.
__extension__ typedef __int128 Wide;

// Zero is allowed and gives a raster without pixels. A negative side must be refused before the
// casts to size_t, which would make it huge. Callers check before they change a member.
void CheckSize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative raster size");
}

std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }
// Gives -1, 0 or 1, used as the step of a coordinate.
int Direction(std::int64_t value) { return (value > 0) - (value < 0); }

// The shorter coordinate's offset at step i of a line, floor((2 i rise +
// steps) / (2 steps)), and the remainder of that division. The product
// needs more than 64 bits only for lines between extreme coordinates.
struct MinorOffset {
    std::int64_t offset;
    std::int64_t remainder;
};

MinorOffset MinorOffsetAt(std::int64_t step, std::int64_t rise, std::int64_t steps) {
    const std::int64_t denominator = 2 * steps;
    // The limit is tested by division, so the product is not formed before it is known to fit; a
    // rise of 0 must be caught first, as it would be the divisor.
    if (rise == 0 || step <= (INT64_MAX - steps) / (2 * rise)) {
        const std::int64_t numerator = 2 * step * rise + steps;
        return {numerator / denominator, numerator % denominator};
    }
    // Starting from Wide{2} carries the whole product in 128 bits. The quotient fits 64 bits
    // again, since a step within the line gives an offset no larger than rise.
    const Wide numerator = Wide{2} * step * rise + steps;
    return {static_cast<std::int64_t>(numerator / denominator), static_cast<std::int64_t>(numerator % denominator)};
}

}  // namespace

Raster::Raster(std::int32_t width, std::int32_t height, TColorRGB fill) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ToPixel(fill));
}

// Keeps the top left part and fills new area with white: going from 4 x 3 to 6 x 2 keeps 4 columns
// of 2 rows, and columns 4 and 5 become white.
void Raster::Resize(std::int32_t width, std::int32_t height) {
    CheckSize(width, height);
    if (width == width_ && height == height_) return;
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                       ToPixel(kWhite));
    std::size_t kept_columns = static_cast<std::size_t>(std::min(width, width_));
    std::int32_t kept_rows = std::min(height, height_);
    // Row still reads the old buffer with the old width_, so the members may change only after
    // this loop.
    for (std::int32_t y = 0; y < kept_rows; ++y)
        std::copy_n(Row(y), kept_columns, resized.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

// Takes over the caller's buffer without a copy when it is moved in. Both checks come before the
// first change, so a refused call leaves the raster as it was.
void Raster::Assign(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels) {
    CheckSize(width, height);
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("raster pixel count does not match its size");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

// Draws nothing and accepts positions outside the raster; clipping is left to LineTo.
void Raster::MoveTo(std::int64_t x, std::int64_t y) {
    pen_x_ = x;
    pen_y_ = y;
}

// Steps along the longer axis one pixel at a time; the shorter coordinate of
// step i is the start's plus i * rise / steps rounded to the nearest pixel,
// halves away from the start. Only the steps whose longer coordinate lies
// inside the raster are walked, so the cost is bounded by the raster's size.
void Raster::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t dx = x - pen_x_;
    const std::int64_t dy = y - pen_y_;
    const std::int64_t start_x = pen_x_;
    const std::int64_t start_y = pen_y_;
    // The pen moves before any early return, so a line that is clipped away still leaves it at the
    // end point. The start was saved above for that reason.
    MoveTo(x, y);
    if (dx == 0 && dy == 0) return;

    LineWalk line;
    // A tie counts as x-major, so rise is at most steps, which Walk relies on.
    const bool x_major = Magnitude(dx) >= Magnitude(dy);
    line.steps = x_major ? Magnitude(dx) : Magnitude(dy);
    line.rise = x_major ? Magnitude(dy) : Magnitude(dx);
    line.minor_direction = Direction(x_major ? dy : dx);
    line.minor_size = x_major ? height_ : width_;
    const int major_direction = Direction(x_major ? dx : dy);
    const std::int64_t major_start = x_major ? start_x : start_y;
    const std::int64_t minor_start = x_major ? start_y : start_x;
    const std::int64_t major_size = x_major ? width_ : height_;

    line.first = 0;
    // The end pixel is left out: a line from (0,0) to (5,2) draws columns 0 to 4. In a chain of
    // lines, the next one draws the joint as its start.
    line.last = line.steps - 1;
    const bool whole_line_inside = Inside(start_x, start_y) && Inside(x, y);
    if (whole_line_inside) {
        // The usual case: nothing to clip, no divisions.
        line.minor = minor_start;
        // This is what MinorOffsetAt gives for step 0: the numerator is steps alone, so the offset
        // is 0 and the remainder steps.
        line.remainder = line.steps;
        line.index = start_y * width_ + start_x;
        // A step in x moves the index by one pixel, a step in y by a whole row of width_ pixels.
        line.major_stride = x_major ? major_direction : major_direction * std::int64_t{width_};
        line.minor_stride = x_major ? line.minor_direction * std::int64_t{width_} : line.minor_direction;
        return Walk<false>(line);
    }
    // Keeps the steps whose longer coordinate is inside. With a size of 10, a start of -3 going up
    // begins at step 3, on pixel 0; a start of 12 going down also begins at step 3, on pixel 9,
    // and ends at step 12 at the latest.
    if (major_direction > 0) {
        line.first = std::max(line.first, -major_start);
        line.last = std::min(line.last, major_size - 1 - major_start);
    } else {
        line.first = std::max(line.first, major_start - (major_size - 1));
        line.last = std::min(line.last, major_start);
    }
    if (line.first > line.last) return;

    // Computes the state at the first visible step directly, so the steps before it cost nothing
    // and the rounding matches that of the unclipped line.
    const MinorOffset at_first = MinorOffsetAt(line.first, line.rise, line.steps);
    line.minor = minor_start + line.minor_direction * at_first.offset;
    line.remainder = at_first.remainder;
    const std::int64_t major = major_start + major_direction * line.first;
    const std::int64_t row_length = width_;
    line.index = x_major ? line.minor * row_length + major : major * row_length + line.minor;
    line.major_stride = x_major ? major_direction : major_direction * row_length;
    line.minor_stride = x_major ? line.minor_direction * row_length : line.minor_direction;

    // The shorter coordinate moves one way only: when both ends of the
    // walked part are inside, every pixel between them is too.
    const std::int64_t minor_last =
        minor_start + line.minor_direction * MinorOffsetAt(line.last, line.rise, line.steps).offset;
    const bool inside = line.minor >= 0 && line.minor < line.minor_size && minor_last >= 0 && minor_last < line.minor_size;
    if (inside) Walk<false>(line);
    else Walk<true>(line);
}

// For the line from (0,0) to (5,2), the remainder starts at 5, grows by 4 and wraps at 10: 5, 9,
// 3, 7, 1. The rows of columns 0 to 4 are therefore 0, 0, 1, 1, 2. With kClipMinor false the
// caller must have shown that every pixel is inside, as nothing is tested here.
template <bool kClipMinor>
void Raster::Walk(LineWalk line) {
    std::uint32_t* const pixels = pixels_.data();
    const std::int64_t denominator = 2 * line.steps;
    const std::int64_t increment = 2 * line.rise;
    for (std::int64_t step = line.first; step <= line.last; ++step) {
        // The shorter coordinate has to be tested itself: an x outside its row could still give an
        // index inside the buffer, in another row. A line that is outside but approaching skips
        // the pixel and goes on stepping.
        if (!kClipMinor || (line.minor >= 0 && line.minor < line.minor_size)) {
            pixels[line.index] = pen_;
        } else if (line.minor_direction == 0 ||
                   (line.minor_direction > 0 ? line.minor >= line.minor_size : line.minor < 0)) {
            return;  // moving away from the raster from here on
        }
        line.index += line.major_stride;
        line.remainder += increment;
        // One subtraction is enough: rise is at most steps, so the increment is no larger than the
        // denominator.
        if (line.remainder >= denominator) {
            line.remainder -= denominator;
            line.minor += line.minor_direction;
            line.index += line.minor_stride;
        }
    }
}

// Both from and to are inclusive. The row is checked before y is narrowed to 32 bits.
void Raster::HorizontalRun(std::int64_t y, std::int64_t from, std::int64_t to) {
    if (y < 0 || y >= height_) return;
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, width_ - 1);
    if (from > to) return;
    std::uint32_t* row = Row(static_cast<std::int32_t>(y));
    std::fill(row + from, row + to + 1, pen_);
}

// The rows from to to of one or two columns (second < 0: only first).
void Raster::VerticalRuns(std::int64_t first, std::int64_t second, std::int64_t from, std::int64_t to) {
    const bool first_inside = first >= 0 && first < width_;
    const bool second_inside = second >= 0 && second < width_;
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, height_ - 1);
    if (from > to || (!first_inside && !second_inside)) return;
    // Row may be asked for only now, when from is known to be a row of the raster.
    std::uint32_t* row = Row(static_cast<std::int32_t>(from));
    for (std::int64_t y = from; y <= to; ++y, row += width_) {
        if (first_inside) row[first] = pen_;
        if (second_inside) row[second] = pen_;
    }
}

// Draws only the outline; right and bottom are exclusive. (2, 1, 6, 4) fills columns 2 to 5 of
// rows 1 and 3, and columns 2 and 5 of row 2.
void Raster::Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    if (right <= left || bottom <= top) return;
    HorizontalRun(top, left, right - 1);
    // A rectangle one row high has its bottom row already drawn as the top one. Likewise, one
    // column wide passes -1 below, so the side is drawn once.
    if (bottom - 1 != top) HorizontalRun(bottom - 1, left, right - 1);
    VerticalRuns(left, right - 1 != left ? right - 1 : -1, top + 1, bottom - 2);
}

// Copies the part that both rasters cover, top left onto top left; pixels beyond the source stay
// as they were.
void Raster::Draw(const Raster& source) {
    const std::size_t columns = static_cast<std::size_t>(std::min(width_, source.width_));
    const std::int32_t rows = std::min(height_, source.height_);
    if (columns == 0) return;
    // With equal widths the rows follow one another alike in both buffers, so one block copy
    // covers them all.
    if (source.width_ == width_) {
        std::memcpy(Data(), source.Data(), columns * static_cast<std::size_t>(rows) * sizeof(std::uint32_t));
        return;
    }
    for (std::int32_t y = 0; y < rows; ++y) std::copy_n(source.Row(y), columns, Row(y));
}

// A position outside is ignored. Inside must come before the cast, which could fold a far y back
// onto a real row.
void Raster::SetPixel(std::int64_t x, std::int64_t y, TColorRGB color) {
    if (Inside(x, y)) Row(static_cast<std::int32_t>(y))[x] = ToPixel(color);
}

}  // namespace tharn
