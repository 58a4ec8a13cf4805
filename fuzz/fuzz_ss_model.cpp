// SPDX-License-Identifier: MIT
// The SS model reader on any bytes in memory: a file it accepts must come
// back from the writer byte for byte, and again once every sprite block is
// laid out anew, the frames must read back as they were.
#include <cstdlib>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"

namespace {

// Every sprite block laid out anew, frames and bytes as they were read.
tharn::SSSpriteFile LaidOut(tharn::SSSpriteFile file) {
    for (tharn::SSBlock& block : file.Blocks)
        if (auto* sprite = std::get_if<tharn::SSSpriteBlock>(&block))
            *sprite = tharn::SSSpriteBlock(sprite->Frames(), sprite->Bytes0To43());
    return file;
}

std::vector<tharn::SSFrame> FramesOf(const tharn::SSSpriteFile& file) {
    std::vector<tharn::SSFrame> frames;
    for (const tharn::SSBlock& block : file.Blocks)
        if (const auto* sprite = std::get_if<tharn::SSSpriteBlock>(&block))
            for (const tharn::SSFrame& frame : sprite->Frames())
                frames.push_back(tharn::IsEmptyFrame(frame.Header) ? tharn::SSFrame{frame.Header, {}} : frame);
    return frames;
}

bool SameFrames(const std::vector<tharn::SSFrame>& a, const std::vector<tharn::SSFrame>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const tharn::TFrameHeader& x = a[i].Header;
        const tharn::TFrameHeader& y = b[i].Header;
        if (x.Width != y.Width || x.Height != y.Height || x.Bytes0To15 != y.Bytes0To15 ||
            x.Bytes24To59 != y.Bytes24To59 || a[i].Packed != b[i].Packed)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    tharn::MemoryInput input("sprites.ss", file);
    tharn::SSSpriteFile model;
    try {
        if (tharn::ReadSSFile(input, model) != tharn::HeaderVerdict::kValid) return 0;
    } catch (const tharn::CheckedError&) {
        return 0;  // where spritedump's walk fails
    }
    const auto written = tharn::EncodeSS(model);
    if (!written || written.Value() != file) std::abort();
    const auto laid_out = tharn::EncodeSS(LaidOut(model));
    if (!laid_out) return 0;  // a block too large for a new layout
    tharn::MemoryInput again("laid-out.ss", laid_out.Value());
    tharn::SSSpriteFile read_back;
    if (tharn::ReadSSFile(again, read_back) != tharn::HeaderVerdict::kValid) std::abort();
    if (!SameFrames(FramesOf(model), FramesOf(read_back))) std::abort();
    return 0;
}
