// SPDX-License-Identifier: MIT
#include "samples/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace tharn::samples {

// Draws filled shapes into a row-major buffer of one byte a pixel. Each shape ends in Set,
// directly or by way of FillRect, and Set drops what falls outside the picture, so shapes may hang
// over an edge. Pixels are overwritten without blending, so the order of the drawing calls decides
// what stays visible. FloorDivide and SixBitPalette work without a canvas.
Canvas::Canvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

std::uint8_t Canvas::Get(int x, int y) const {
    // Outside the picture the answer is 0, which a caller cannot tell from a pixel that holds 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    // Clamping the loop bounds keeps a huge rectangle from costing more than its visible part.
    // Swapped corners draw nothing.
    for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, width_ - 1); ++x) Set(x, y, colour);
}

// The extra radius / 2 rounds the disc: for radius 2 the limit is 5, so (2, 1) is inside, where a
// limit of 4 would leave single-pixel tips.
void Canvas::FillCircle(int centre_x, int centre_y, int radius, std::uint8_t colour) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius / 2) Set(centre_x + dx, centre_y + dy, colour);
}

void Canvas::FillEllipse(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    // Points inside when (2x - cx2)^2 / w^2 + (2y - cy2)^2 / h^2 <= 1, in
    // doubled coordinates so that even and odd sizes stay symmetric.
    const long long w = x2 - x1 + 1;
    const long long h = y2 - y1 + 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            // A width of 4 gives -3, -1, 1, 3 and a width of 3 gives -2, 0, 2.
            const long long dx = 2LL * (x - x1) + 1 - w;
            const long long dy = 2LL * (y - y1) + 1 - h;
            if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h) Set(x, y, colour);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int thickness, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const int step_y = y0 < y1 ? 1 : -1;
    // An even brush has its extra pixel to the right and below: thickness 4 gives 1 before and 2
    // after.
    const int before = (thickness - 1) / 2;
    const int after = thickness - 1 - before;
    int error = dx + dy;
    while (true) {
        FillRect(x0 - before, y0 - before, x0 + after, y0 + after, colour);
        if (x0 == x1 && y0 == y1) break;
        // Taken before either step, so that both tests judge the same error; when both pass, the
        // line moves diagonally.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += step_y;
        }
    }
}

void Canvas::FillTrapezoid(int top, int top_left, int top_right, int bottom, int bottom_left, int bottom_right,
                           std::uint8_t colour) {
    // At least 1, so that a shape of a single row does not divide by zero.
    const int rows = std::max(bottom - top, 1);
    for (int y = top; y <= bottom; ++y) {
        const int step = y - top;
        const int left = top_left + FloorDivide((bottom_left - top_left) * step, rows);
        const int right = top_right + FloorDivide((bottom_right - top_right) * step, rows);
        FillRect(left, y, right, y, colour);
    }
}

int FloorDivide(int numerator, int denominator) {
    int quotient = numerator / denominator;
    // Integer division cuts towards zero, so -7 / 2 gives -3 and is lowered to -4.
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

TPalette SixBitPalette(const Rgb6* colours, int count) {
    // Starts zeroed: the fourth byte of each entry and the entries from count on stay 0.
    TPalette palette{};
    for (int index = 0; index < count; ++index) {
        palette[4 * index + 0] = colours[index].blue;
        palette[4 * index + 1] = colours[index].green;
        palette[4 * index + 2] = colours[index].red;
    }
    return palette;
}

}  // namespace tharn::samples
