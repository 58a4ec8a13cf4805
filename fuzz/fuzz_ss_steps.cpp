// SPDX-License-Identifier: MIT
// spritedump's step-wise walk over an SS file in memory: every block
// header, palette, unknown block and frame the reader gives, each frame's
// pixels unpacked as spritedump writes them. Every frame with pixels has
// exactly Width x Height of them; a failure is the reader's checked one.
#include <array>
#include <cstdlib>
#include <new>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/SSReader.h"

namespace {

void WalkSprites(tharn::SSReader& reader, std::int32_t block_size) {
    reader.ReadSpriteBlockStart(block_size);
    while (reader.MoreFrames()) {
        const tharn::TFrameHeader frame = reader.NextFrameHeader();
        if (tharn::IsEmptyFrame(frame)) continue;
        const tharn::TBuffer pixels = reader.ReadFramePixels(frame);
        if (pixels.size() != static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tharn::MemoryInput input("sprites.ss", {data, data + size});
    std::array<std::uint8_t, tharn::kSSFileHeaderSize> file_header{};
    try {
        if (tharn::ExamineSSHeader(input, file_header) != tharn::HeaderVerdict::kValid) return 0;
        tharn::SSReader reader(input);
        while (const std::optional<tharn::TBlockHeader> header = reader.NextBlock()) {
            switch (tharn::KindOfBlock(*header)) {
                case tharn::BlockKind::kPalette:
                    reader.ReadPalette(*header);
                    break;
                case tharn::BlockKind::kSprite:
                    WalkSprites(reader, header->Size);
                    break;
                case tharn::BlockKind::kUnknown:
                    reader.SkipBlock(*header);
                    break;
            }
        }
    } catch (const tharn::CheckedError&) {
        // Where spritedump's walk fails.
    } catch (const std::bad_alloc&) {
        // Memory that cannot be had is a checked failure.
    }
    return 0;
}
