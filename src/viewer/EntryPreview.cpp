// SPDX-License-Identifier: MIT
#include "viewer/EntryPreview.h"

#include <variant>

#include "formats/CODFormat.h"
#include "formats/SSModel.h"
#include "formats/SSReader.h"
#include "render/TTLoader.h"

namespace tharn {

namespace {

// Turns a TT, COD or SS entry into rasters. Read comes first: for TT and COD it fills still_ with
// the finished picture, for SS it keeps the packed frames and one palette for each sprite block.
// sprite_ records which of the two holds, and FrameCount and DrawFrame branch on it. DrawFrame
// decodes an SS frame each time it is asked for, then colours it as Read does a COD layer.
std::string VerdictText(HeaderVerdict verdict, std::string_view format) {
    switch (verdict) {
        case HeaderVerdict::kValid: return {};
        case HeaderVerdict::kNotThisFormat: return "not a valid " + std::string(format) + " file";
        case HeaderVerdict::kTooLarge: return "a " + std::string(format) + " file too large to show";
    }
    return {};
}

// Palette indices through a BMP-order palette (blue, green, red, fourth).
Raster Coloured(std::int32_t width, std::int32_t height, const std::uint8_t* indices, const TPalette& palette) {
    // Both sides are widened before they are multiplied, so the product is not formed in 32 bits.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Each palette entry takes four bytes, so index 2 starts at byte 8.
        const std::uint8_t* entry = palette.data() + 4 * static_cast<std::size_t>(indices[i]);
        // Red goes to the top and blue stays lowest: the bytes 0x10, 0x20, 0x30 make 0x302010. The
        // fourth byte is not used.
        pixels[i] = Raster::ToPixel(TColorRGB{entry[2]} << 16 | TColorRGB{entry[1]} << 8 | entry[0]);
    }
    Raster raster;
    raster.Assign(width, height, std::move(pixels));
    return raster;
}

}  // namespace

std::string EntryPreview::Read(Input& input, GameFileKind kind) {
    name_ = input.Name();
    frames_.clear();
    palettes_.clear();
    sprite_ = kind == GameFileKind::kSS;
    switch (kind) {
        case GameFileKind::kTT: {
            const std::int32_t result = LoadTT(input, still_);
            if (result == TT_E_FORMAT) return "not a valid TT file";
            if (result != 0) return "the tile data of this TT file is incomplete";
            return {};
        }
        case GameFileKind::kCOD: {
            CODImage image;
            const HeaderVerdict verdict = ReadCODImage(input, image);
            if (verdict != HeaderVerdict::kValid) return VerdictText(verdict, "COD");
            TPalette grey{};
            MakeLayerPalette(grey);
            still_ = Coloured(image.Header.Width, image.Header.Height, image.Pixels.data(), grey);
            return {};
        }
        case GameFileKind::kSS: {
            SSSpriteFile file;
            const HeaderVerdict verdict = ReadSSFile(input, file);
            if (verdict != HeaderVerdict::kValid) return VerdictText(verdict, "SS");
            // block counts the blocks of every type, as PaletteBefore needs the position in the
            // whole file; blocks without sprites are passed over.
            for (std::size_t block = 0; block < file.Blocks.size(); ++block) {
                const auto* sprites = std::get_if<SSSpriteBlock>(&file.Blocks[block]);
                if (sprites == nullptr) continue;
                // Pushed before the block's frames, so that size() - 1 is their palette: frames of
                // the second sprite block get 1.
                palettes_.push_back(PaletteBefore(file, block));
                for (const SSFrame& frame : sprites->Frames())
                    frames_.push_back({frame.Header, frame.Packed, palettes_.size() - 1});
            }
            return {};
        }
        default: return "no picture to show";
    }
}

std::size_t EntryPreview::FrameCount() const { return sprite_ ? frames_.size() : 1; }

void EntryPreview::DrawFrame(std::size_t index, Raster& picture) const {
    if (!sprite_) {
        picture = still_;
        return;
    }
    // at() throws for an index that is not below FrameCount().
    const SpriteFrame& frame = frames_.at(index);
    const TBuffer pixels = DecodeFramePixels(frame.header, frame.packed, name_, static_cast<std::int32_t>(index));
    if (pixels.empty()) {
        // The caller's raster may still hold the frame drawn before, so it is replaced and not
        // left as it is.
        picture = Raster();
        return;
    }
    picture = Coloured(frame.header.Width, frame.header.Height, pixels.data(), palettes_[frame.palette]);
}

}  // namespace tharn
