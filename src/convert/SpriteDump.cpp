// SPDX-License-Identifier: MIT
#include "convert/SpriteDump.h"

#include <array>

#include "common/Console.h"
#include "formats/SaveBMP2.h"

namespace tharn {

namespace {
// Walks the blocks of an SS file in stored order and writes its non-empty sprite frames as BMP
// files. AnalyzeFile owns the one current palette: a palette block replaces it, and a sprite block
// draws with what the latest palette block left, so block order decides the colours. The steps
// share one SSReader, whose position carries over from each to the next.
constexpr const char* kInvalidFile = " is not a valid SS file.";
constexpr const char* kAnalyzing = "Analyzing ";
constexpr const char* kReadingPalette = "Reading palette";
constexpr const char* kFoundPrefix = "Found ";
constexpr const char* kFoundSuffix = " sprite frames";
constexpr const char* kConvertingFrame = "  Converting frame #";
constexpr const char* kEmptyFrame = "    Empty frame";
constexpr const char* kUnknownBlockPrefix = "Unknown block type ";
constexpr const char* kUnknownBlockSuffix = ", skipping";
}  // namespace

const char* SpriteDumpConverter::InvalidFileMessage() const { return kInvalidFile; }

bool CheckSSHeader(Input& input) {
    // Needed only for the verdict and then dropped; any verdict but kValid rejects the file.
    std::array<std::uint8_t, kSSFileHeaderSize> header{};
    return ExamineSSHeader(input, header) == HeaderVerdict::kValid;
}

void AnalyzeFile(Input& input, const std::string& path) {
    WriteLine(kAnalyzing + path);
    TPalette palette{};  // all black until a palette block sets it
    SSReader reader(input);
    while (const std::optional<TBlockHeader> header = reader.NextBlock()) {
        switch (KindOfBlock(*header)) {
            case BlockKind::kPalette:
                ReadPalette(reader, *header, palette);
                break;
            case BlockKind::kSprite:
                ConvertSprites(reader, path, header->Size, palette);
                break;
            case BlockKind::kUnknown:
                SkipBlock(reader, *header);
                break;
        }
    }
}

void ReadPalette(SSReader& reader, const TBlockHeader& header, TPalette& palette) {
    WriteLine(kReadingPalette);
    palette = PaletteOf(reader.ReadPalette(header));
}

void ConvertSprites(SSReader& reader, const std::string& path, std::int32_t block_size, TPalette palette) {
    const TSpriteBlockStart start = reader.ReadSpriteBlockStart(block_size);
    WriteLine(kFoundPrefix + std::to_string(start.FrameCount) + kFoundSuffix);
    // The width of the frame count sets the padding: with 120 frames it is 3, so frame 7 is
    // written as 007.
    const auto digit_count = static_cast<std::uint8_t>(std::to_string(start.FrameCount).size());
    // The same base for every frame; worked out once, not once a frame.
    const std::string base = StripExtension(path);
    while (reader.MoreFrames()) {
        const std::string number = PadNumber(reader.NextFrameNumber(), digit_count);
        WriteLine(kConvertingFrame + number);
        const TFrameHeader frame = reader.NextFrameHeader();
        if (IsEmptyFrame(frame)) {
            WriteLine(kEmptyFrame);
            // An empty frame has its number printed but gets no file, so the numbers in the output
            // names can have gaps.
            continue;
        }
        // Read before SaveBMP is called, so a failed read starts no BMP for this frame, while
        // those of earlier frames stay.
        const TBuffer pixels = reader.ReadFramePixels(frame);
        SaveBMP(base + "#" + number + ".bmp", frame.Width, frame.Height, palette, pixels.data());
    }
}

void SkipBlock(SSReader& reader, const TBlockHeader& header) {
    WriteLine(kUnknownBlockPrefix + TagText(header) + kUnknownBlockSuffix);
    reader.SkipBlock(header);
}

std::string PadNumber(std::int32_t number, std::uint8_t digit_count) {
    std::string text = std::to_string(number);
    // The test keeps the unsigned subtraction from wrapping; a number already wider than
    // digit_count is returned whole, not cut.
    if (text.size() < digit_count) text.insert(0, digit_count - text.size(), '0');
    return text;
}

}  // namespace tharn
