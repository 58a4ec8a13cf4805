// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tharn {

// A colour as 0xRRGGBB.
using TColorRGB = std::uint32_t;

inline constexpr TColorRGB kWhite = 0xFFFFFF;

// A true-colour picture with the few canvas rules that the scene overlays
// rest on. Pixels are 32-bit words 0xFFRRGGBB in native byte order, rows top
// first without padding: the layout of QImage::Format_RGB32, so a window can
// show the raster without copying it.
//
// Drawing is clipped to the raster. Coordinates are 64-bit so that offsets
// added to 32-bit scene values never overflow, and a line that reaches far
// outside costs no more than its visible part.
class Raster {
public:
    Raster() = default;
    // Throws std::invalid_argument for a negative size.
    Raster(std::int32_t width, std::int32_t height, TColorRGB fill = kWhite);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Bytes from one row to the next.
    std::size_t Stride() const { return static_cast<std::size_t>(width_) * sizeof(std::uint32_t); }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::uint32_t* Row(std::int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * Columns(); }
    const std::uint32_t* Row(std::int32_t y) const { return pixels_.data() + static_cast<std::size_t>(y) * Columns(); }

    // The colour at (x, y), which must lie inside.
    TColorRGB Pixel(std::int32_t x, std::int32_t y) const { return Row(y)[x] & 0xFFFFFFu; }

    // Changes the size; the overlapping part keeps its pixels, new ones are
    // white. Throws std::invalid_argument for a negative size.
    void Resize(std::int32_t width, std::int32_t height);
    // Replaces size and pixels at once (width x height words, 0xFFRRGGBB).
    void Assign(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels);

    // The canvas: a 1-pixel solid pen that overwrites what it touches.
    void SetPenColor(TColorRGB color) { pen_ = ToPixel(color); }
    TColorRGB PenColor() const { return pen_ & 0xFFFFFFu; }
    void MoveTo(std::int64_t x, std::int64_t y);
    // The straight line from the pen position up to (x, y), that end point
    // itself not included; (x, y) becomes the pen position.
    void LineTo(std::int64_t x, std::int64_t y);
    // Outlines columns left to right - 1 and rows top to bottom - 1; the
    // inside stays untouched. Nothing is drawn when right <= left or
    // bottom <= top. The pen position does not change.
    void Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // Copies source pixel for pixel at (0, 0), at its own size.
    void Draw(const Raster& source);
    void SetPixel(std::int64_t x, std::int64_t y, TColorRGB color);

    static constexpr std::uint32_t ToPixel(TColorRGB color) { return 0xFF000000u | (color & 0xFFFFFFu); }

private:
    // A line's walk along its longer axis from step first to step last.
    struct LineWalk {
        std::int64_t steps, rise;           // lengths along the longer and the shorter axis
        std::int64_t first, last;           // the steps inside the raster's longer extent
        std::int64_t minor, remainder;      // shorter coordinate at step first, and its rounding rest
        int minor_direction;
        std::int64_t minor_size;            // the raster's extent along the shorter axis
        std::int64_t index;                 // pixel index at step first (used only while inside)
        std::int64_t major_stride, minor_stride;
    };
    template <bool kClipMinor>
    void Walk(LineWalk line);

    std::size_t Columns() const { return static_cast<std::size_t>(width_); }
    bool Inside(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void HorizontalRun(std::int64_t y, std::int64_t from, std::int64_t to);
    void VerticalRuns(std::int64_t first, std::int64_t second, std::int64_t from, std::int64_t to);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t pen_ = ToPixel(0);
    std::int64_t pen_x_ = 0;
    std::int64_t pen_y_ = 0;
};

}  // namespace tharn
