// SPDX-License-Identifier: MIT
#include "roundtrip/SpriteSheet.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "common/Limits.h"

namespace tharn {

namespace {

using json = nlohmann::ordered_json;

// Shelves no wider than the larger of the widest frame and the side of a
// square of the frames' area; returns the sheet's size.
void PlaceOnShelves(const std::vector<SheetFrame>& frames, SpriteSheet& sheet) {
    // 64-bit sums: the area of even one frame can exceed 32 bits.
    std::int64_t area = 0;
    std::int64_t widest = 0;
    for (const SheetFrame& frame : frames) {
        area += std::int64_t{frame.width} * frame.height;
        widest = std::max<std::int64_t>(widest, frame.width);
    }
    // Being at least as wide as the widest frame, a shelf can hold any frame whole. Four frames of
    // 10 x 10 have area 400, so shelves are 20 wide and take two each; three have area 300, whose
    // root rounds up to 18, so each gets its own shelf.
    const std::int64_t shelf_width = std::max(widest, static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(area)))));
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t shelf_height = 0;
    std::int64_t width = 0;
    for (const SheetFrame& frame : frames) {
        if (x > 0 && x + frame.width > shelf_width) {
            // The next shelf starts below the tallest frame of this one, so shelves cannot
            // overlap.
            y += shelf_height;
            x = 0;
            shelf_height = 0;
        }
        // One place is pushed per frame in the order given, so places[i] belongs to frames[i].
        // Clamping keeps the narrowing defined; a sheet that large is refused before its places
        // are used.
        sheet.places.push_back(SheetPlace{static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX)),
                                          static_cast<std::int32_t>(std::min<std::int64_t>(y, INT32_MAX))});
        x += frame.width;
        width = std::max(width, x);
        shelf_height = std::max<std::int64_t>(shelf_height, frame.height);
    }
    // The width really used, which can be less than shelf_width: the three 10 x 10 frames above
    // give a sheet of 10 x 30.
    sheet.width = static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
    // y is still the top of the last shelf, so that shelf's height is added here.
    sheet.height = static_cast<std::int32_t>(std::min<std::int64_t>(y + shelf_height, INT32_MAX));
}

// Packs an opaque pixel: red 0x12, green 0x34, blue 0x56 gives 0xFF123456.
std::uint32_t Colour(const PNGColor& colour) {
    return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

json Rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

}  // namespace

Result<SpriteSheet> LayOutSpriteSheet(const std::vector<SheetFrame>& frames) {
    SpriteSheet sheet;
    PlaceOnShelves(frames, sheet);
    // Tested before the pixel buffers are allocated. The product is taken in 64 bits because two
    // sides within their limits can still multiply past INT32_MAX.
    if (sheet.width > Limits::kMaxImageWidth || sheet.height > Limits::kMaxImageHeight ||
        std::int64_t{sheet.width} * sheet.height > kMaxSheetPixels)
        return Refusal{"a sprite sheet of " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                       " pixels is over the limit of 65532 x 65535 and " + std::to_string(kMaxSheetPixels) + " pixels"};
    // Indices can be copied unchanged only if they mean the same colours in every frame.
    sheet.indexed = std::all_of(frames.begin(), frames.end(),
                                [&](const SheetFrame& frame) { return frame.palette == frames.front().palette; });
    const std::size_t pixels = static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height);
    if (sheet.indexed) {
        sheet.palette = frames.front().palette;
        sheet.indices.assign(pixels, 0);
    } else {
        sheet.colours.assign(pixels, 0xFF000000u);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SheetFrame& frame = frames[i];
        for (std::int32_t row = 0; row < frame.height; ++row) {
            const std::size_t from = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
            // Start of this row in the sheet: for a place of (10, 20) in a sheet 64 wide, row 2
            // starts at 22 * 64 + 10 = 1418.
            const std::size_t to = static_cast<std::size_t>(sheet.places[i].y + row) * static_cast<std::size_t>(sheet.width) +
                                   static_cast<std::size_t>(sheet.places[i].x);
            for (std::int32_t column = 0; column < frame.width; ++column) {
                const std::uint8_t index = frame.pixels[from + static_cast<std::size_t>(column)];
                if (sheet.indexed) {
                    sheet.indices[to + static_cast<std::size_t>(column)] = index;
                } else {
                    // Looked up in the frame's own palette, since the same index may be another
                    // colour in the next frame.
                    sheet.colours[to + static_cast<std::size_t>(column)] = Colour(frame.palette[index]);
                }
            }
        }
    }
    return sheet;
}

// Needs the same frames in the same order as the layout, since places are matched to them by
// index.
std::string SpriteSheetJSON(const SpriteSheet& sheet, const std::vector<SheetFrame>& frames,
                            const std::string& image_name) {
    json list = json::array();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SheetFrame& frame = frames[i];
        list.push_back(json{
            {"filename", frame.name},
            {"frame", Rectangle(sheet.places[i].x, sheet.places[i].y, frame.width, frame.height)},
            {"rotated", false},
            {"trimmed", false},
            {"spriteSourceSize", Rectangle(0, 0, frame.width, frame.height)},
            {"sourceSize", json{{"w", frame.width}, {"h", frame.height}}},
            {"duration", 100},
        });
    }
    const json meta = {
        {"app", "tharn"},
        {"version", THARN_VERSION},
        {"image", image_name},
        {"format", sheet.indexed ? "I8" : "RGBA8888"},
        {"size", json{{"w", sheet.width}, {"h", sheet.height}}},
        {"scale", "1"},
    };
    // With the replace handler, a name that is not valid UTF-8 gets replacement characters; the
    // default handler would throw.
    return json{{"frames", std::move(list)}, {"meta", meta}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace tharn
