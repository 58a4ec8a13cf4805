// SPDX-License-Identifier: MIT
// The viewer's zoom: whole factors, square pixels.
#pragma once

namespace tharn {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;

// zoom moved by steps (negative: out), kept within kMinZoom..kMaxZoom.
int SteppedZoom(int zoom, int steps);

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The client size that shows a picture of width x height at zoom beside the
// panel (panel_width to its left, status_height below), capped at the
// available size (what the screen leaves for the client area). Sizes past
// the int range are capped too.
WindowSize FittedClientSize(int width, int height, int zoom, int panel_width, int status_height, WindowSize available);

// A pointer position over the zoomed picture (in the picture area's own
// units, scroll offset added) in picture pixels: floor division, so that a
// position left of or above the picture stays negative.
int PicturePixel(int position, int zoom);

}  // namespace tharn
