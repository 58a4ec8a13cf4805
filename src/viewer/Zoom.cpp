// SPDX-License-Identifier: MIT
#include "viewer/Zoom.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tharn {

// Does the zoom's integer arithmetic: the factor and the window size are computed in 64 bits and
// then capped, so large inputs cannot overflow on the way.
int SteppedZoom(int zoom, int steps) {
    const long long stepped = static_cast<long long>(zoom) + steps;
    return static_cast<int>(std::clamp<long long>(stepped, kMinZoom, kMaxZoom));
}

namespace {

int Capped(std::int64_t size, int limit) { return static_cast<int>(std::min<std::int64_t>(size, limit)); }

}  // namespace

WindowSize FittedClientSize(int width, int height, int zoom, int panel_width, int status_height, WindowSize available) {
    const std::int64_t wanted_width = std::int64_t{width} * zoom + panel_width;
    const std::int64_t wanted_height = std::int64_t{height} * zoom + status_height;
    return {Capped(wanted_width, std::max(available.width, panel_width)),
            Capped(wanted_height, std::max(available.height, status_height))};
}

int PicturePixel(int position, int zoom) {
    int quotient = position / zoom;
    // Division truncates towards zero: -1 / 4 gives 0 and is lowered to -1, while -4 / 4 is exact
    // and stays -1.
    if (position % zoom != 0 && position < 0) --quotient;
    return quotient;
}

}  // namespace tharn
