// SPDX-License-Identifier: MIT
#include "render/ScenePicture.h"

#include <array>

namespace tharn {

namespace {

// Draws a scene's rails, hotspot outlines, facing markers and feet crosses over a copy of its
// background. RedrawImage lays down the background and then the layers that are switched on;
// PointerPass starts from that and adds highlights and a status text. The drawing methods share
// one picture and its pen, so each sets its colour before drawing. Scene and background are held
// by reference and read afresh at each redraw, while the picture's size changes only through
// MatchBackgroundSize or a caller using Picture().
struct Offset {
    int dx;
    int dy;
};

// Ends of the facing line by facing code: twelve directions 30 degrees
// apart, clockwise from straight up (y grows downward).
constexpr std::array<Offset, 12> kFacingEnds = {{
    {0, -10}, {4, -7}, {7, -4}, {10, 0}, {7, 4}, {4, 7},
    {0, 10}, {-4, 7}, {-7, 4}, {-10, 0}, {-7, -4}, {-4, -7},
}};

// Pixels from the feet position to the end of each arm, so a cross spans 21 columns and 21 rows.
constexpr std::int32_t kFeetArm = 10;

}  // namespace

ScenePicture::ScenePicture(const TDEF& scene, const Raster& background)
    : scene_(scene), background_(background), picture_(kInitialPictureWidth, kInitialPictureHeight, kWhite) {}

// Resizing keeps the overlapping old pixels, so the new background shows only after a RedrawImage.
void ScenePicture::MatchBackgroundSize() { picture_.Resize(background_.Width(), background_.Height()); }

const THotspot* ScenePicture::HotspotAt(std::int32_t index) const {
    // The returned pointer leads into the scene's own list and must not be kept across a change to
    // it.
    if (index < 0 || static_cast<std::size_t>(index) >= scene_.hotspots.size()) return nullptr;
    return &scene_.hotspots[static_cast<std::size_t>(index)];
}

void ScenePicture::RedrawImage() {
    // The copy has the background's own size, so picture pixels beyond it keep what they had.
    // Later layers overwrite earlier ones, which puts the feet on top.
    picture_.Draw(background_);
    picture_.SetPenColor(kWhite);
    if (switches_.draw_rails) DrawRails();
    if (switches_.draw_hotspots) DrawHotspots();
    if (switches_.draw_facings) DrawFacings();
    if (switches_.draw_feet) DrawFeetPositions();
}

void ScenePicture::DrawRails() {
    const TRails& rails = scene_.rails;
    // A single point has no segment to draw.
    if (rails.size() < 2) return;
    picture_.SetPenColor(kRailColor);
    picture_.MoveTo(rails.front().x, rails.front().y);
    // LineTo leaves out its end point; the next segment begins there and fills it in.
    for (std::size_t i = 1; i < rails.size(); ++i) picture_.LineTo(rails[i].x, rails[i].y);
}

void ScenePicture::DrawHotspot(std::int32_t index, Highlight highlight) {
    const THotspot* hotspot = HotspotAt(index);
    if (hotspot == nullptr) return;
    picture_.SetPenColor(highlight == Highlight::Active ? kActiveHotspotColor : kHotspotColor);
    // The corners (x1, y1) and (x2 + 1, y2 + 1) outline exactly the pixels
    // that the pointer's hit test counts as inside.
    picture_.Rectangle(hotspot->x1, hotspot->y1, std::int64_t{hotspot->x2} + 1, std::int64_t{hotspot->y2} + 1);
}

void ScenePicture::DrawFacing(std::int32_t index, Highlight highlight) {
    const THotspot* hotspot = HotspotAt(index);
    if (hotspot == nullptr) return;
    picture_.SetPenColor(highlight == Highlight::Active ? kActiveFacingColor : kFacingColor);
    const std::int64_t cx = HotspotCentre(hotspot->x1, hotspot->x2);
    const std::int64_t cy = HotspotCentre(hotspot->y1, hotspot->y2);
    // A centre at column 20 gives a frame over columns 19 to 21, since Rectangle stops before its
    // right and bottom edges.
    picture_.Rectangle(cx - 1, cy - 1, cx + 2, cy + 2);
    picture_.MoveTo(cx, cy);
    // A facing outside 0 to 11 gets the frame without a line. Facing 3 ends at cx + 10, and as the
    // end point is left out, the line covers cx to cx + 9.
    if (hotspot->facing >= 0 && static_cast<std::size_t>(hotspot->facing) < kFacingEnds.size()) {
        const Offset end = kFacingEnds[static_cast<std::size_t>(hotspot->facing)];
        picture_.LineTo(cx + end.dx, cy + end.dy);
    }
}

void ScenePicture::DrawFeetPosition(std::int32_t index, Highlight highlight) {
    const THotspot* hotspot = HotspotAt(index);
    if (hotspot == nullptr) return;
    picture_.SetPenColor(highlight == Highlight::Active ? kActiveFeetColor : kFeetColor);
    const std::int64_t fx = hotspot->feet_x;
    const std::int64_t fy = hotspot->feet_y;
    picture_.MoveTo(fx - kFeetArm, fy - kFeetArm);
    // The extra 1 makes up for the end point that LineTo omits: with fx = 100 the stroke covers
    // columns 90 to 110.
    picture_.LineTo(fx + kFeetArm + 1, fy + kFeetArm + 1);
    picture_.MoveTo(fx - kFeetArm, fy + kFeetArm);
    picture_.LineTo(fx + kFeetArm + 1, fy - kFeetArm - 1);
}

void ScenePicture::DrawHotspots() {
    for (std::size_t i = 0; i < scene_.hotspots.size(); ++i) DrawHotspot(static_cast<std::int32_t>(i), Highlight::Normal);
}

void ScenePicture::DrawFacings() {
    for (std::size_t i = 0; i < scene_.hotspots.size(); ++i) DrawFacing(static_cast<std::int32_t>(i), Highlight::Normal);
}

void ScenePicture::DrawFeetPositions() {
    for (std::size_t i = 0; i < scene_.hotspots.size(); ++i)
        DrawFeetPosition(static_cast<std::int32_t>(i), Highlight::Normal);
}

std::string ScenePicture::PointerPass(std::int32_t x, std::int32_t y) {
    // Starting from a fresh picture wipes the highlights of the previous pass.
    RedrawImage();
    std::string status = "X: " + std::to_string(x) + ", Y: " + std::to_string(y);
    for (std::size_t i = 0; i < scene_.hotspots.size(); ++i) {
        const THotspot& hotspot = scene_.hotspots[i];
        // The bounds match HotspotHolds. The loop goes on after a hit, so overlapping hotspots all
        // add to the status, as in "X: 12, Y: 34 Door (to) [open]".
        if (x < hotspot.x1 || x > hotspot.x2 || y < hotspot.y1 || y > hotspot.y2) continue;
        status += ' ';
        status += hotspot.name;
        if (!hotspot.prep.empty()) status += " (" + ConvertSpecialChars(hotspot.prep) + ")";
        if (!hotspot.verb.empty()) status += " [" + hotspot.verb + "]";
        const auto index = static_cast<std::int32_t>(i);
        // The facing marker comes last, so it stays visible where the active feet cross or outline
        // passes through it.
        if (switches_.active_feet) DrawFeetPosition(index, Highlight::Active);
        if (switches_.active_hotspots) DrawHotspot(index, Highlight::Active);
        if (switches_.active_facings) DrawFacing(index, Highlight::Active);
    }
    return status;
}

std::string ConvertSpecialChars(std::string_view text) {
    std::string converted(text);
    for (char& byte : converted) {
        switch (static_cast<unsigned char>(byte)) {
            case 0x01: byte = static_cast<char>(0xC4); break;  // Ä
            case 0x03: byte = static_cast<char>(0xD6); break;  // Ö
            case 0x04: byte = static_cast<char>(0xDC); break;  // Ü
            case 0x05: byte = static_cast<char>(0xDF); break;  // ß
            default: break;
        }
    }
    return converted;
}

std::int32_t HotspotCentre(std::int32_t low, std::int32_t high) {
    // Unsigned arithmetic avoids signed overflow on wide extents: from -2^31 to 2^31 - 1 the
    // difference is 2^32 - 1, its half 2^31 - 1, and the centre -1. Reversed values wrap: 10 and 8
    // give -2147483639.
    const std::uint32_t difference = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + difference / 2);
}

}  // namespace tharn
