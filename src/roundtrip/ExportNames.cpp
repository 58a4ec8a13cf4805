// SPDX-License-Identifier: MIT
#include "roundtrip/ExportNames.h"

#include "common/PathSeparators.h"

namespace tharn {

namespace {

std::string Padded(std::int32_t number, std::size_t digits) {
    std::string text = std::to_string(number);
    // The test also keeps digits - text.size() from wrapping round when the number has more digits
    // than asked for.
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace

std::string ExportBaseName(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searched in the name alone, so a dot in a folder's name cuts nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string ExportManifestName(std::string_view path) { return ExportBaseName(path) + ".json"; }

std::string FrameImageName(std::string_view base, std::size_t sprite_block, std::int32_t frame, std::int32_t frame_count) {
    std::string name(base);
    name += '_';
    // With base "walker" and 10 frames, frame 9 is "walker_09.png" in block 0 and
    // "walker_1_09.png" in block 1.
    if (sprite_block > 0) name += std::to_string(sprite_block) + "_";
    return name + Padded(frame, std::to_string(frame_count).size()) + ".png";
}

}  // namespace tharn
