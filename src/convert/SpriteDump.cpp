// SPDX-License-Identifier: MIT
#include "convert/SpriteDump.h"

#include <array>

#include "common/Console.h"
#include "formats/SaveBMP2.h"

namespace tharn {

namespace {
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
    std::array<std::uint8_t, kSSFileHeaderSize> header{};
    return input.ReadSome(header.data(), header.size()) == header.size() && HasSSMagic(header);
}

void AnalyzeFile(Input& input, const std::string& path) {
    WriteLine(kAnalyzing + path);
    TPalette palette{};  // all black until a palette block sets it
    while (!input.AtEnd()) {
        TBlockHeader header = ReadBlockHeader(input);
        switch (KindOfBlock(header)) {
            case BlockKind::Palette:
                ReadPalette(input, palette);
                break;
            case BlockKind::Sprite:
                ConvertSprites(input, path, header.Size, palette);
                break;
            case BlockKind::Unknown:
                SkipBlock(input, header);
                break;
        }
    }
}

void ReadPalette(Input& input, TPalette& palette) {
    WriteLine(kReadingPalette);
    ReadPaletteBlock(input, palette);
}

void ConvertSprites(Input& input, const std::string& path, std::int32_t block_size, TPalette palette) {
    const std::int32_t frame_count = ReadFrameCount(input);
    TSpriteList table = ReadFrameTable(input, frame_count, block_size);
    WriteLine(kFoundPrefix + std::to_string(frame_count) + kFoundSuffix);
    const auto digit_count = static_cast<std::uint8_t>(std::to_string(frame_count).size());
    const std::uint64_t data_start = input.Position();
    // The same base for every frame; worked out once, not once a frame.
    const std::string base = StripExtension(path);
    for (std::int32_t i = 0; i < frame_count; ++i) {
        const std::string number = PadNumber(i, digit_count);
        WriteLine(kConvertingFrame + number);
        TFrameHeader frame = ReadFrameHeader(input, data_start, table, static_cast<std::size_t>(i));
        if (IsEmptyFrame(frame)) {
            WriteLine(kEmptyFrame);
            continue;
        }
        TBuffer pixels = ReadFramePixels(input, frame, i);
        SaveBMP(base + "#" + number + ".bmp", frame.Width, frame.Height, palette, pixels.data());
    }
}

void SkipBlock(Input& input, const TBlockHeader& header) {
    WriteLine(kUnknownBlockPrefix + TagText(header) + kUnknownBlockSuffix);
    SkipBlockBody(input, header);
}

std::string PadNumber(std::int32_t number, std::uint8_t digit_count) {
    std::string text = std::to_string(number);
    if (text.size() < digit_count) text.insert(0, digit_count - text.size(), '0');
    return text;
}

}  // namespace tharn
