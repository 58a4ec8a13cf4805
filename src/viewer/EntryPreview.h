// SPDX-License-Identifier: MIT
// The preview of a catalogue entry: its picture drawn by the core's readers
// into a raster, frame by frame for a sprite file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/GameFileKind.h"
#include "common/Input.h"
#include "common/Palette.h"
#include "formats/SSFormat.h"
#include "render/Raster.h"

namespace tharn {

// A picture entry read for previewing. Frames of a sprite file are decoded
// when shown, so a file of many frames costs only its packed bytes.
class EntryPreview {
public:
    // Reads the entry as a kind: TT with its palette, COD through layerdump's
    // grey palette, SS with the palette in front of each sprite block. Gives
    // an empty text, or why there is no picture ("not a valid TT file").
    // Device failures and data that ends early throw CheckedError.
    std::string Read(Input& input, GameFileKind kind);

    // 1 for TT and COD; the frame count of every sprite block for SS (0
    // when it has none).
    std::size_t FrameCount() const;
    // Draws frame index (0 for TT and COD) into picture, resized to it; an
    // empty frame gives an empty picture. Throws CheckedError for a frame
    // whose packed data cannot fill it.
    void DrawFrame(std::size_t index, Raster& picture) const;

private:
    struct SpriteFrame {
        TFrameHeader header;
        TBuffer packed;
        std::size_t palette = 0;  // index into palettes_
    };
    std::string name_;
    Raster still_;  // TT and COD
    std::vector<SpriteFrame> frames_;
    std::vector<TPalette> palettes_;
    bool sprite_ = false;
};

}  // namespace tharn
