// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "common/Palette.h"

namespace tharn::samples {

// An 8-bit picture to draw on with integer arithmetic only, so the samples
// come out the same on every machine. Drawing outside the picture is clipped.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    std::uint8_t Get(int x, int y) const;
    void Set(int x, int y, std::uint8_t colour);
    // Both corners belong to the rectangle.
    void FillRect(int x1, int y1, int x2, int y2, std::uint8_t colour);
    void FillCircle(int centre_x, int centre_y, int radius, std::uint8_t colour);
    // An ellipse inside the rectangle with the corners given.
    void FillEllipse(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // A line drawn with a square brush of thickness pixels.
    void Line(int x0, int y0, int x1, int y1, int thickness, std::uint8_t colour);
    // Filled between two horizontal edges, from (top_left..top_right, top) to
    // (bottom_left..bottom_right, bottom), edges interpolated row by row.
    void FillTrapezoid(int top, int top_left, int top_right, int bottom, int bottom_left, int bottom_right,
                       std::uint8_t colour);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// A colour of the game's palettes: 6 bits a component.
struct Rgb6 {
    std::uint8_t red, green, blue;
};

// A 6-bit palette whose first count entries are the colours, in order; the
// rest is black.
TPalette SixBitPalette(const Rgb6* colours, int count);

// Division rounded towards minus infinity, for coordinates left of an origin.
int FloorDivide(int numerator, int denominator);

}  // namespace tharn::samples
