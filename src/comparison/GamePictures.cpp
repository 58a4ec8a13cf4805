// SPDX-License-Identifier: MIT
#include "comparison/GamePictures.h"

#include <variant>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/CODFormat.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"

namespace tharn {

namespace {

constexpr const char* kTooLarge = "too large: beyond the toolkit's limits for its kind";
constexpr const char* kTooManyPixels = "too many pixels to compare";

// Called with a verdict other than kValid; whatever is not kTooLarge is told as an invalid file.
// It returns the readers' own result type so that they can pass it straight on.
Result<GamePictures> CheckVerdict(HeaderVerdict verdict, GameFileKind kind) {
    if (verdict == HeaderVerdict::kTooLarge) return Refusal{kTooLarge};
    return Refusal{"not a valid " + std::string(KindText(kind)) + " file"};
}

bool Fits(std::int64_t width, std::int64_t height) {
    // Dividing the limit instead of multiplying the sides avoids overflow, and testing for width 0
    // first avoids a division by zero. With the limit at 2^28, a width of 16384 allows a height up
    // to 16384. Negative sides are turned down before the casts could make them huge.
    return width >= 0 && height >= 0 && (width == 0 || static_cast<std::uint64_t>(height) <= kMaxComparedPixels / static_cast<std::uint64_t>(width));
}

Result<GamePictures> ReadTT(Input& input, GameFileKind kind) {
    TTTHeader header;
    if (const HeaderVerdict verdict = ExamineTTHeader(input, header); verdict != HeaderVerdict::kValid)
        return CheckVerdict(verdict, kind);
    // Checked on the header alone, before ReadTTImage has to hold the pixels.
    if (!Fits(header.Width, header.Height)) return Refusal{kTooManyPixels};
    // The examination has already read from the input, and ReadTTImage takes the header again from
    // the start.
    input.Seek(0);
    TTImage image;
    if (const HeaderVerdict verdict = ReadTTImage(input, image); verdict != HeaderVerdict::kValid)
        return CheckVerdict(verdict, kind);
    GamePictures pictures;
    // The palette goes in unscaled; ScalePalette below changes only the picture's own copy in
    // place.
    pictures.stored_palettes.push_back(image.Header.Palette);
    GamePicture picture;
    picture.picture.width = image.Header.Width;
    picture.picture.height = image.Header.Height;
    picture.picture.pixels = std::move(image.Pixels);
    picture.picture.shown_palette = image.Header.Palette;
    ScalePalette(picture.picture.shown_palette);
    pictures.pictures.push_back(std::move(picture));
    return pictures;
}

Result<GamePictures> ReadCOD(Input& input, GameFileKind kind) {
    CODImage image;
    if (const HeaderVerdict verdict = ReadCODImage(input, image); verdict != HeaderVerdict::kValid)
        return CheckVerdict(verdict, kind);
    GamePictures pictures;
    GamePicture picture;
    picture.picture.width = image.Header.Width;
    picture.picture.height = image.Header.Height;
    picture.picture.pixels = std::move(image.Pixels);
    // The palette is made, not read from the file, so `stored_palettes` stays empty and no palette
    // change can be found for this kind.
    MakeLayerPalette(picture.picture.shown_palette);
    pictures.pictures.push_back(std::move(picture));
    return pictures;
}

Result<GamePictures> ReadSS(Input& input, GameFileKind kind, const std::string& name) {
    SSSpriteFile file;
    if (const HeaderVerdict verdict = ReadSSFile(input, file); verdict != HeaderVerdict::kValid)
        return CheckVerdict(verdict, kind);
    GamePictures pictures;
    // One allowance for all frames of all blocks, not one per frame: two frames of 16384 by 8192
    // use it up exactly, and a further frame of a single pixel is refused.
    std::uint64_t pixels_left = kMaxComparedPixels;
    std::size_t sprite_block = 0;
    for (std::size_t b = 0; b < file.Blocks.size(); ++b) {
        const auto* block = std::get_if<SSSpriteBlock>(&file.Blocks[b]);
        // Other blocks are passed over without raising `sprite_block`, so that number counts
        // sprite blocks alone, while `b` remains the position in the file that PaletteBefore
        // needs.
        if (block == nullptr) continue;
        const TPalette stored = PaletteBefore(file, b);
        // Added once per sprite block, even one without frames, so that
        // `stored_palettes[sprite_block]` belongs to that block.
        pictures.stored_palettes.push_back(stored);
        TPalette shown = stored;
        ScalePalette(shown);
        const auto frame_count = static_cast<std::int32_t>(block->Frames().size());
        for (std::int32_t j = 0; j < frame_count; ++j) {
            const SSFrame& frame = block->Frames()[static_cast<std::size_t>(j)];
            GamePicture picture{sprite_block, j, frame_count, {}};
            picture.picture.shown_palette = shown;
            // An empty frame still gets its picture, with the palette but no size or pixels set,
            // so the frames after it keep their numbers.
            if (!IsEmptyFrame(frame.Header)) {
                const std::int32_t width = frame.Header.Width;
                const std::int32_t height = frame.Header.Height;
                // Fits must come first: it rules out negative sides and bounds the product, so the
                // multiplication after it cannot overflow.
                if (!Fits(width, height) ||
                    static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > pixels_left)
                    return Refusal{kTooManyPixels};
                // Cannot wrap below zero, as the test above has just compared the same product
                // with what is left. It is taken off before decoding, so a refused frame is never
                // unpacked.
                pixels_left -= static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
                picture.picture.width = width;
                picture.picture.height = height;
                picture.picture.pixels = DecodeFramePixels(frame.Header, frame.Packed, name, j);
            }
            pictures.pictures.push_back(std::move(picture));
        }
        ++sprite_block;
    }
    return pictures;
}

}  // namespace

Result<GamePictures> ReadGamePictures(GameFileKind kind, const std::vector<std::uint8_t>& bytes, const std::string& name) {
    MemoryInput input(name, bytes);
    // The bytes are in memory: a checked failure of a reader here is the
    // data ending early or breaking the format, never the system.
    try {
        switch (kind) {
            case GameFileKind::kTT: return ReadTT(input, kind);
            case GameFileKind::kCOD: return ReadCOD(input, kind);
            case GameFileKind::kSS: return ReadSS(input, kind, name);
            default: return Refusal{"not a picture"};
        }
    } catch (const CheckedError& error) {
        // Turns the exception into an ordinary refusal, so callers have one way to learn that the
        // bytes could not be read as pictures.
        return Refusal{error.Reason()};
    }
}

}  // namespace tharn
