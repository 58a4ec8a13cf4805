// SPDX-License-Identifier: MIT
#include "formats/SSWriter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "common/ByteOrder.h"
#include "common/FileOutput.h"
#include "formats/SSFormat.h"

namespace tharn {

namespace {

constexpr std::size_t kMaxPacketCount = 255;

void PutTag(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, 4>& tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

void PutLiteral(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& literal) {
    if (literal.empty()) return;
    PutU8(out, 0);
    PutU8(out, static_cast<std::uint8_t>(literal.size()));
    out.insert(out.end(), literal.begin(), literal.end());
}

bool HasNoPixels(const SSFramePicture& frame) { return frame.Width == 0 || frame.Height == 0; }

// Readers take width x height as a 32-bit signed product, so a frame must
// keep within it to be read back with the pixels it was written with.
void CheckFrame(const SSFramePicture& frame) {
    if (frame.Width < 0 || frame.Height < 0) throw std::invalid_argument("SS frame size is negative");
    const std::uint64_t pixels = static_cast<std::uint64_t>(frame.Width) * static_cast<std::uint64_t>(frame.Height);
    if (pixels > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("SS frame has more pixels than a 32-bit count");
    if (frame.Pixels.size() != pixels) throw std::invalid_argument("SS frame pixel count is not width x height");
}

void PutPaletteBlock(std::vector<std::uint8_t>& out, const SSContents& contents) {
    if (contents.PaletteEntries < 0 || contents.PaletteEntries > kPaletteEntries)
        throw std::invalid_argument("SS palette entry count outside 0 to 256");
    PutTag(out, kPaletteTag);
    PutU32(out, static_cast<std::uint32_t>(12 + 4 * contents.PaletteEntries));  // block size
    PutI32(out, contents.PaletteEntries);                                        // entry count
    for (int index = 0; index < contents.PaletteEntries; ++index) {
        for (int component = 0; component < 3; ++component) {  // blue, green, red
            const std::uint8_t value = contents.Palette[4 * index + component];
            if (value > 63) throw std::invalid_argument("SS palette holds a colour byte above 63");
            PutU8(out, value);
        }
        PutU8(out, static_cast<std::uint8_t>(index));  // the index this entry sets
    }
}

void PutFrame(std::vector<std::uint8_t>& out, const SSFramePicture& frame) {
    out.resize(out.size() + 16, 0);  // frame header bytes 0 to 15: not interpreted
    PutI32(out, frame.Width);        // bytes 16 to 19: width
    PutI32(out, frame.Height);       // bytes 20 to 23: height
    out.resize(out.size() + kFrameHeaderSize - 24, 0);  // bytes 24 to 59: not interpreted
    if (HasNoPixels(frame)) return;
    const std::vector<std::uint8_t> packed = PackFramePixels(frame.Pixels.data(), frame.Pixels.size());
    out.insert(out.end(), packed.begin(), packed.end());
}

void PutSpriteBlock(std::vector<std::uint8_t>& out, const std::vector<SSFramePicture>& frames) {
    // The frame data area first, so that the offsets and the block size are known.
    std::vector<std::uint8_t> frameData;
    std::vector<std::uint32_t> offsets;
    for (const SSFramePicture& frame : frames) {
        CheckFrame(frame);
        offsets.push_back(static_cast<std::uint32_t>(frameData.size()));
        PutFrame(frameData, frame);
    }
    const std::size_t blockSize = kFrameTableStart + 4 * frames.size() + frameData.size();
    if (blockSize > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("SS sprite block too large for its 32-bit size");
    PutTag(out, kSpriteTag);
    PutU32(out, static_cast<std::uint32_t>(blockSize));  // block size, headers included
    out.resize(out.size() + kSpriteBlockHeaderSize - 4, 0);  // sprite block header bytes 0 to 43
    PutU32(out, static_cast<std::uint32_t>(frames.size()));  // header bytes 44 to 47: frame count
    for (std::uint32_t offset : offsets) PutU32(out, offset);  // relative to the frame data area
    out.insert(out.end(), frameData.begin(), frameData.end());
}

}  // namespace

std::vector<std::uint8_t> PackFramePixels(const std::uint8_t* pixels, std::size_t count) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> literal;
    std::size_t position = 0;
    while (position < count) {
        std::size_t run = 1;
        while (position + run < count && run < kMaxPacketCount && pixels[position + run] == pixels[position]) ++run;
        if (run >= 3 || (run == 2 && literal.empty())) {
            PutLiteral(out, literal);
            literal.clear();
            PutU8(out, static_cast<std::uint8_t>(run));
            PutU8(out, pixels[position]);
        } else {
            for (std::size_t i = 0; i < run; ++i) {
                literal.push_back(pixels[position + i]);
                if (literal.size() == kMaxPacketCount) {
                    PutLiteral(out, literal);
                    literal.clear();
                }
            }
        }
        position += run;
    }
    PutLiteral(out, literal);
    return out;
}

std::vector<std::uint8_t> EncodeSS(const SSContents& contents) {
    std::vector<std::uint8_t> out;
    PutTag(out, kSSMagic);
    PutU32(out, 0);  // not interpreted by the readers
    PutPaletteBlock(out, contents);
    for (const auto& frames : contents.Sprites) PutSpriteBlock(out, frames);
    return out;
}

void SaveSS(const std::string& path, const SSContents& contents) {
    const std::vector<std::uint8_t> bytes = EncodeSS(contents);
    auto output = FileOutput::Create(path);
    output->Write(bytes);
    output->Close();
}

}  // namespace tharn
